// The property steps of the control handles and the Form that owns the controls, in the browser.

#include "runtime/forms_runtime.h"

#include "runtime/core/text_limit.h"

#include "form_impl.h"
#include "page.h"

namespace forms {

Form::Form(const FormLayout& layout) : impl_(std::make_unique<FormImpl>(layout)) {}

Form::~Form() = default;

bool Form::contains(std::string_view control) const { return impl_->model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  impl_->model().on(control, event, std::move(handler));
}

std::string Label::caption() const {
  return form_->impl().step(name_, ControlKind::Label, "Caption", [](WebControl& label) { return label.caption; });
}

void Label::setCaption(std::string_view text) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Label, "Caption", [&](WebControl& label) { form.model().setCaption(label, text); });
}

std::string TextBox::text() const {
  // The page's text field holds the text: the student may have typed into it.
  return form_->impl().step(name_, ControlKind::TextBox, "Text", [](WebControl& box) { return page::value(box.name); });
}

void TextBox::setText(std::string_view text) const {
  form_->impl().step(name_, ControlKind::TextBox, "Text", [text](WebControl& box) { page::setValue(box.name, textBoxText(text)); });
}

bool OptionButton::selected() const {
  return form_->impl().step(name_, ControlKind::OptionButton, "Value", [](WebControl& option) { return option.selected; });
}

void OptionButton::setSelected(bool selected) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::OptionButton, "Value", [&](WebControl& option) { form.model().setSelected(option, selected); });
}

void OptionButton::setVisible(bool visible) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::OptionButton, "Visible", [&](WebControl& option) { form.model().setVisible(option, visible); });
}

std::int16_t ScrollBar::value() const {
  return form_->impl().step(name_, ControlKind::VScrollBar, "Value",
                            [](WebControl& bar) { return static_cast<std::int16_t>(bar.value); });
}

float Shape::top() const {
  return form_->impl().step(name_, ControlKind::Shape, "Top", [](WebControl& shape) { return shape.top; });
}

void Shape::setTop(float twips) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Shape, "Top", [&](WebControl& shape) { form.model().setTop(shape, twips); });
}

void Timer::setEnabled(bool enabled) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::Timer, "Enabled", [&](WebControl& timer) { form.model().switchTimer(timer, enabled); });
}

} // namespace forms
