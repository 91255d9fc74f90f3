#include "runtime/qt/option_button_widget.h"

#include "runtime/qt/focus_mark.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace forms {

OptionButtonWidget::OptionButtonWidget(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
    if (!showing_) emit selectionAsked(selected);
  });
}

void OptionButtonWidget::showSelected(bool selected) {
  showing_ = true;
  if (selected) {
    setChecked(true);
  } else { // the toolkit keeps one button of an exclusive group checked: cleared alone
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
  }
  showing_ = false;
}

void OptionButtonWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.state &= ~QStyle::State_HasFocus; // the style's mark would show only after a key press
  painter.drawControl(QStyle::CE_RadioButton, option);
  if (hasFocus()) drawFocusMark(painter, rect(), palette().color(QPalette::WindowText));
}

} // namespace forms
