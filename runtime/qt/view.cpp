// The view's hooks: what the form's rules changed, shown on the widgets (a caption, an option's
// mark, a control shown or hidden, a shape moved, the bar's value, a held button or half, the tab
// stops, the focus), what a screen reader is told unasked, the steady clock and the timers armed.

#include "runtime/qt/qt_form.h"

#include "runtime/qt/announcement.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/label_widget.h"
#include "runtime/qt/option_button_widget.h"
#include "runtime/qt/scroll_bar_widget.h"
#include "runtime/qt/shape_widget.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <string>

namespace forms {

void QtForm::showCaption(ControlState& label) {
  static_cast<LabelWidget*>(static_cast<QtControl&>(label).object)->setCaption(toQString(label.caption));
}

void QtForm::showSelected(ControlState& option) {
  static_cast<OptionButtonWidget*>(static_cast<QtControl&>(option).object)->showSelected(option.selected);
}

void QtForm::showVisible(ControlState& control) {
  static_cast<QWidget*>(static_cast<QtControl&>(control).object)->setVisible(control.visible);
}

void QtForm::showTop(ControlState& shape, float) {
  static_cast<ShapeWidget*>(static_cast<QtControl&>(shape).object)->setTop(shape.top);
}

void QtForm::showValue(ControlState& bar) {
  static_cast<ScrollBarWidget*>(static_cast<QtControl&>(bar).object)->showValue(bar.value);
}

void QtForm::showHeld(ControlState& state) {
  auto& control = static_cast<QtControl&>(state);
  if (control.kind == ControlKind::VScrollBar) {
    if (control.barHalf == 0) control.repeat->stop();
    static_cast<ScrollBarWidget*>(control.object)->showHeld(control.barAway ? 0 : control.barHalf, control.barHalf);
    return;
  }
  static_cast<QAbstractButton*>(control.object)->setDown(control.shownPressed());
}

void QtForm::showTextSelection(ControlState& box, int anchor, int caret) {
  auto* edit = static_cast<QLineEdit*>(static_cast<QtControl&>(box).object);
  const int length = static_cast<int>(edit->text().size());
  const auto at = [length](int place) { return place == kTextEnd ? length : std::clamp(place, 0, length); };
  edit->setSelection(at(anchor), at(caret) - at(anchor)); // the cursor where the selection ends
}

// The option that is its group's tab stop takes the focus by Tab too, the others only by a click
// (hidden ones as well).
void QtForm::showTabStops() {
  const std::string focused = focusedName();
  for (const auto& control : model_.all())
    if (control->kind == ControlKind::OptionButton)
      static_cast<QWidget*>(static_cast<QtControl&>(*control).object)
          ->setFocusPolicy(model_.isTabStop(*control, focused) ? Qt::StrongFocus : Qt::ClickFocus);
}

void QtForm::announce(const std::string& text) { forms::announce(window_.get(), toQString(text)); }

// The text box's text is the line edit's: the student may have typed into it.
std::string QtForm::textOf(const ControlState& control) const {
  if (control.kind != ControlKind::TextBox) return control.caption;
  return static_cast<const QLineEdit*>(static_cast<const QtControl&>(control).object)->text().toStdString();
}

std::string QtForm::focusedName() const {
  const QtControl* focused = controlOf(window_->focusWidget());
  return focused ? std::string(focused->name) : std::string();
}

// A widget that takes no focus (a test's picture of a held arrow) is left without it. A text box's
// selection is the rules' (showTextSelection): it gets the focus for no reason on which the toolkit
// would select its text itself.
void QtForm::focus(ControlState& control) {
  auto* widget = static_cast<QWidget*>(static_cast<QtControl&>(control).object);
  if (widget->focusPolicy() == Qt::NoFocus) return;
  widget->setFocus(control.kind == ControlKind::TextBox ? Qt::OtherFocusReason : focusReason_);
}

double QtForm::now() const {
  const QtRuntime& runtime = QtRuntime::get();
  if (runtime.ticksHeld) return static_cast<double>(runtime.heldClock); // a test's own clock
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void QtForm::armTimer(ControlState& timer, double firstMs) {
  static_cast<FormTimer*>(static_cast<QtControl&>(timer).object)->arm(firstMs);
}

void QtForm::cancelTimer(ControlState& timer) { static_cast<FormTimer*>(static_cast<QtControl&>(timer).object)->stop(); }

void QtForm::repeatBar(ControlState& state, double firstMs, double thenMs) {
  auto& bar = static_cast<QtControl&>(state);
  bar.repeatMs = static_cast<int>(thenMs);
  bar.repeat->start(static_cast<int>(firstMs));
}

} // namespace forms
