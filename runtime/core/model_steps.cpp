// The property steps of the control handles, for a backend that keeps its controls' state in a
// FormModel: each step reads or changes the state by the model's rules, which the backend shows.
// The text box's steps are the backend's own: its text is in the platform's field.

#include "runtime/forms_runtime.h"

#include "runtime/core/form_model.h"

namespace forms {
namespace {

template <class Access>
auto step(Form& form, std::string_view name, ControlKind kind, const char* property, Access access) {
  return modelOf(form).step<ControlState>(name, kind, property, access);
}

} // namespace

std::string Label::caption() const {
  return step(*form_, name_, ControlKind::Label, "Caption", [](ControlState& label) { return label.caption; });
}

void Label::setCaption(std::string_view text) const {
  FormModel& model = modelOf(*form_);
  step(*form_, name_, ControlKind::Label, "Caption", [&](ControlState& label) { model.setCaption(label, text); });
}

bool OptionButton::selected() const {
  return step(*form_, name_, ControlKind::OptionButton, "Value", [](ControlState& option) { return option.selected; });
}

void OptionButton::setSelected(bool selected) const {
  FormModel& model = modelOf(*form_);
  step(*form_, name_, ControlKind::OptionButton, "Value", [&](ControlState& option) { model.setSelected(option, selected); });
}

void OptionButton::setVisible(bool visible) const {
  FormModel& model = modelOf(*form_);
  step(*form_, name_, ControlKind::OptionButton, "Visible", [&](ControlState& option) { model.setVisible(option, visible); });
}

std::int16_t ScrollBar::value() const {
  return step(*form_, name_, ControlKind::VScrollBar, "Value",
              [](ControlState& bar) { return static_cast<std::int16_t>(bar.value); });
}

float Shape::top() const {
  return step(*form_, name_, ControlKind::Shape, "Top", [](ControlState& shape) { return shape.top; });
}

void Shape::setTop(float twips) const {
  FormModel& model = modelOf(*form_);
  step(*form_, name_, ControlKind::Shape, "Top", [&](ControlState& shape) { model.setTop(shape, twips); });
}

void Timer::setEnabled(bool enabled) const {
  FormModel& model = modelOf(*form_);
  step(*form_, name_, ControlKind::Timer, "Enabled", [&](ControlState& timer) { model.switchTimer(timer, enabled); });
}

} // namespace forms
