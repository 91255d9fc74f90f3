// The Form that owns the controls and the text box's property steps, on Windows.

#include "runtime/forms_runtime.h"

#include "runtime/win32/win32_form.h"

namespace forms {

Form::Form(const FormLayout& layout) : view_(std::make_unique<Win32Form>(layout)) {}

// Defaulted here, where FormImpl is a complete type, as deleting it through the unique_ptr needs.
Form::~Form() = default;

bool Form::contains(std::string_view control) const { return win32Form(*this).model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  win32Form(*this).model().on(control, event, std::move(handler));
}

FormModel& modelOf(Form& form) { return win32Form(form).model(); }

std::string TextBox::text() const {
  Win32Form& form = win32Form(*form_);
  return form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { return form.text(box); });
}

void TextBox::setText(std::string_view text) const {
  Win32Form& form = win32Form(*form_);
  form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { form.setText(box, text); });
}

} // namespace forms
