// The property steps of the control handles and the Form that owns the controls, on Windows.

#include "runtime/forms_runtime.h"

#include "runtime/win32/form_impl.h"

namespace forms {

Form::Form(const FormLayout& layout) : impl_(std::make_unique<FormImpl>(layout)) {}

Form::~Form() = default;

bool Form::contains(std::string_view control) const { return impl_->model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  impl_->model().on(control, event, std::move(handler));
}

std::string Label::caption() const {
  return form_->impl().step(name_, ControlKind::Label, "Caption", [](Win32Control& label) { return label.caption; });
}

void Label::setCaption(std::string_view text) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Label, "Caption", [&](Win32Control& label) { form.model().setCaption(label, text); });
}

std::string TextBox::text() const {
  FormImpl& form = form_->impl();
  return form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { return form.text(box); });
}

void TextBox::setText(std::string_view text) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { form.setText(box, text); });
}

bool OptionButton::selected() const {
  return form_->impl().step(name_, ControlKind::OptionButton, "Value", [](Win32Control& option) { return option.selected; });
}

void OptionButton::setSelected(bool selected) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::OptionButton, "Value", [&](Win32Control& option) { form.model().setSelected(option, selected); });
}

void OptionButton::setVisible(bool visible) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::OptionButton, "Visible", [&](Win32Control& option) { form.model().setVisible(option, visible); });
}

std::int16_t ScrollBar::value() const {
  return form_->impl().step(name_, ControlKind::VScrollBar, "Value",
                            [](Win32Control& bar) { return static_cast<std::int16_t>(bar.value); });
}

float Shape::top() const {
  return form_->impl().step(name_, ControlKind::Shape, "Top", [](Win32Control& shape) { return shape.top; });
}

void Shape::setTop(float twips) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Shape, "Top", [&](Win32Control& shape) { form.model().setTop(shape, twips); });
}

void Timer::setEnabled(bool enabled) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Timer, "Enabled", [&](Win32Control& timer) { form.model().switchTimer(timer, enabled); });
}

} // namespace forms
