#include "option_button_widget.h"

#include "runtime/core/keyboard.h"
#include "runtime/core/option_group.h"

#include "focus_mark.h"
#include "qt_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace forms {
namespace {

std::vector<GroupMember> groupState(const std::vector<OptionButtonWidget*>& options) {
  std::vector<GroupMember> members;
  for (const OptionButtonWidget* option : options)
    members.push_back({option->y(), option->x(), option->isVisibleTo(option->parentWidget()) && option->isEnabled(),
                       option->isChecked(), option->hasFocus()});
  return members;
}

} // namespace

OptionButtonWidget::OptionButtonWidget(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  // Selected from the program (the load step, a reset) while the focus is elsewhere.
  connect(this, &QAbstractButton::toggled, this, [this] { makeSelectedTheTabStop(); });
}

std::vector<OptionButtonWidget*> OptionButtonWidget::members() const {
  std::vector<OptionButtonWidget*> options;
  for (QObject* child : parentWidget()->children())
    if (auto* option = qobject_cast<OptionButtonWidget*>(child)) options.push_back(option);
  return options;
}

void OptionButtonWidget::setSelectedByProgram(bool selected) {
  const std::vector<OptionButtonWidget*> options = members();
  std::vector<bool> before;
  for (const OptionButtonWidget* option : options) before.push_back(option->isChecked());
  const auto here = std::find(options.begin(), options.end(), this) - options.begin();
  const std::vector<bool> after = selectionAfterSet(before, static_cast<std::size_t>(here), selected);
  // The toolkit keeps one button of an exclusive group checked: the ones cleared are cleared alone.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (after[i] || !before[i]) continue;
    options[i]->setAutoExclusive(false);
    options[i]->setChecked(false);
    options[i]->setAutoExclusive(true);
  }
  for (std::size_t i = 0; i < options.size(); ++i)
    if (after[i] && !before[i]) options[i]->setChecked(true);
}

// The toolkit makes the option that last had the focus the group's tab stop; here the core's rule
// chooses it.
void OptionButtonWidget::makeSelectedTheTabStop() const {
  const std::vector<OptionButtonWidget*> options = members();
  const std::optional<std::size_t> stop = groupTabStop(groupState(options));
  if (!stop) return;
  for (OptionButtonWidget* option : options)
    option->setFocusPolicy(option == options[*stop] ? Qt::StrongFocus : Qt::ClickFocus); // hidden ones too
}

bool OptionButtonWidget::event(QEvent* event) {
  const bool handled = QRadioButton::event(event);
  // Shown or hidden by the program: the group's tab stop is chosen among the visible options again.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) makeSelectedTheTabStop();
  return handled;
}

void OptionButtonWidget::keyPressEvent(QKeyEvent* event) {
  const KeyAction action = keyAction(ControlKind::OptionButton, coreKey(*event), event->isAutoRepeat());
  if (action == KeyAction::Native || coreKey(*event) == Key::Space) {
    // Space: the toolkit's button holds itself down and clicks when it is let go, its repeats ignored.
    QRadioButton::keyPressEvent(event);
    return;
  }
  if (action == KeyAction::Click) click();
  const bool forward = action == KeyAction::FocusNextOption;
  if (forward || action == KeyAction::FocusPreviousOption) {
    const std::vector<OptionButtonWidget*> options = members();
    const auto here = static_cast<std::size_t>(std::find(options.begin(), options.end(), this) - options.begin());
    if (const auto next = arrowTarget(groupState(options), here, forward))
      options[*next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
  event->accept();
}

void OptionButtonWidget::focusInEvent(QFocusEvent* event) {
  QRadioButton::focusInEvent(event);
  makeSelectedTheTabStop(); // the focused option is the group's tab stop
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
