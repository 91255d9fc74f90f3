#include "option_button_widget.h"

#include "focus_mark.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace forms {

OptionButtonWidget::OptionButtonWidget(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  // Selected from the program (the load step, a reset) while the focus is elsewhere.
  connect(this, &QAbstractButton::toggled, this, [this] { makeSelectedTheTabStop(); });
}

std::vector<OptionButtonWidget*> OptionButtonWidget::group() const {
  std::vector<OptionButtonWidget*> options;
  for (QObject* child : parentWidget()->children()) {
    auto* option = qobject_cast<OptionButtonWidget*>(child);
    if (option && option->isVisibleTo(parentWidget()) && option->isEnabled()) options.push_back(option);
  }
  std::sort(options.begin(), options.end(), [](const OptionButtonWidget* a, const OptionButtonWidget* b) {
    return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
  });
  return options;
}

// The toolkit makes the option that last had the focus the group's tab stop; here the selected one
// is, or the first when none is selected.
void OptionButtonWidget::makeSelectedTheTabStop() const {
  const std::vector<OptionButtonWidget*> options = group();
  if (options.empty()) return;
  if (std::any_of(options.begin(), options.end(), [](const OptionButtonWidget* option) { return option->hasFocus(); }))
    return; // inside the group the focused option is the tab stop, so that Tab leaves the group
  const auto selected = std::find_if(options.begin(), options.end(),
                                     [](const OptionButtonWidget* option) { return option->isChecked(); });
  const OptionButtonWidget* stop = selected != options.end() ? *selected : options.front();
  for (QObject* child : parentWidget()->children())
    if (auto* option = qobject_cast<OptionButtonWidget*>(child))
      option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus); // hidden ones too
}

bool OptionButtonWidget::event(QEvent* event) {
  const bool handled = QRadioButton::event(event);
  // Shown or hidden by the program: the group's tab stop is chosen among the visible options again.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) makeSelectedTheTabStop();
  return handled;
}

void OptionButtonWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  if (!back && !forward) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  const std::vector<OptionButtonWidget*> options = group();
  const auto here = std::find(options.begin(), options.end(), this);
  if (here != options.end() && options.size() > 1) {
    const auto count = static_cast<std::ptrdiff_t>(options.size());
    const std::ptrdiff_t next = ((here - options.begin()) + (forward ? 1 : count - 1)) % count;
    options[static_cast<std::size_t>(next)]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  }
  event->accept();
}

void OptionButtonWidget::focusInEvent(QFocusEvent* event) {
  QRadioButton::focusInEvent(event);
  for (QObject* child : parentWidget()->children())
    if (auto* option = qobject_cast<OptionButtonWidget*>(child))
      option->setFocusPolicy(option == this ? Qt::StrongFocus : Qt::ClickFocus);
}

void OptionButtonWidget::focusOutEvent(QFocusEvent* event) {
  QRadioButton::focusOutEvent(event);
  makeSelectedTheTabStop(); // the focus has left the group, or moved within it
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
