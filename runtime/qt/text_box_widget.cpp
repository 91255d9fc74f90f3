#include "runtime/qt/text_box_widget.h"

#include <QFocusEvent>

namespace forms {

void TextBoxWidget::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return; // its own menu: copy what is selected
  if (hasSelectedText()) {
    setSelection(selectionEnd(), selectionStart() - selectionEnd()); // kept for another window
  } else {
    setCursorPosition(0);
  }
}

} // namespace forms
