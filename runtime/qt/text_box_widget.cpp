#include "runtime/qt/text_box_widget.h"

#include <QFocusEvent>

namespace forms {

void TextBoxWidget::focusInEvent(QFocusEvent* event) {
  // The toolkit selects the whole text when the focus comes by the keyboard, with the cursor at the
  // end; the same selection is made from the end back to the start.
  QLineEdit::focusInEvent(event);
  const int length = static_cast<int>(text().size());
  if (length > 0 && selectedText() == text()) setSelection(length, -length);
}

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
