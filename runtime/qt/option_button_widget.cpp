#include "option_button_widget.h"

#include "runtime/core/keyboard.h"
#include "runtime/core/option_group.h"

#include "focus_mark.h"
#include "qt_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVarLengthArray>

#include <algorithm>

namespace forms {
namespace {

// A group is a few options: listed on the stack, as the core's rules read them.
using Options = QVarLengthArray<OptionButtonWidget*, 8>;
using Members = QVarLengthArray<GroupMember, 8>;

Options optionsOf(const QWidget* container) {
  Options options;
  for (QObject* child : container->children())
    if (auto* option = qobject_cast<OptionButtonWidget*>(child)) options.append(option);
  return options;
}

Members groupState(const Options& options) {
  Members members;
  for (const OptionButtonWidget* option : options)
    members.append({option->y(), option->x(), option->isVisibleTo(option->parentWidget()) && option->isEnabled(),
                    option->isChecked(), option->hasFocus()});
  return members;
}

std::size_t indexOf(const Options& options, const OptionButtonWidget* option) {
  return static_cast<std::size_t>(std::find(options.begin(), options.end(), option) - options.begin());
}

} // namespace

OptionButtonWidget::OptionButtonWidget(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  // Selected from the program (the load step, a reset) while the focus is elsewhere.
  connect(this, &QAbstractButton::toggled, this, [this] { makeSelectedTheTabStop(); });
}

void OptionButtonWidget::setSelectedByProgram(bool selected) {
  // An exclusive group has at most one option checked: with this one as asked, so are the others.
  if (isChecked() == selected) return;
  const Options options = optionsOf(parentWidget());
  QVarLengthArray<bool, 8> before;
  for (const OptionButtonWidget* option : options) before.append(option->isChecked());
  // The toolkit keeps one button of an exclusive group checked: the ones cleared are cleared alone.
  for (qsizetype i = 0; i < options.size(); ++i) {
    if (!before[i] || selectedAfterSet(before[i], options[i] == this, selected)) continue;
    options[i]->setAutoExclusive(false);
    options[i]->setChecked(false);
    options[i]->setAutoExclusive(true);
  }
  for (qsizetype i = 0; i < options.size(); ++i)
    if (!before[i] && selectedAfterSet(before[i], options[i] == this, selected)) options[i]->setChecked(true);
}

// The toolkit makes the option that last had the focus the group's tab stop; here the core's rule
// chooses it.
void OptionButtonWidget::makeSelectedTheTabStop() const {
  const Options options = optionsOf(parentWidget());
  const Members members = groupState(options);
  const std::optional<std::size_t> stop = groupTabStop(members.data(), static_cast<std::size_t>(members.size()));
  if (!stop) return;
  for (OptionButtonWidget* option : options)
    option->setFocusPolicy(option == options[static_cast<qsizetype>(*stop)] ? Qt::StrongFocus : Qt::ClickFocus); // hidden ones too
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
    const Options options = optionsOf(parentWidget());
    const Members members = groupState(options);
    if (const auto next = arrowTarget(members.data(), static_cast<std::size_t>(members.size()), indexOf(options, this), forward))
      options[static_cast<qsizetype>(*next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
