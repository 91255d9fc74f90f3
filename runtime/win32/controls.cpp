// The Form that owns the controls and the text box's property steps, on Windows.

#include "runtime/forms_runtime.h"

#include "runtime/win32/form_impl.h"

namespace forms {

// The layout goes on to FormImpl, whose constructor makes the window and its controls at once and
// throws when one cannot be made.
Form::Form(const FormLayout& layout) : impl_(std::make_unique<FormImpl>(layout)) {}

// Defaulted here, where FormImpl is a complete type, as deleting it through the unique_ptr needs.
Form::~Form() = default;

bool Form::contains(std::string_view control) const { return impl_->model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  impl_->model().on(control, event, std::move(handler));
}

FormModel& modelOf(Form& form) { return form.impl().model(); }

std::string TextBox::text() const {
  FormImpl& form = form_->impl();
  // The step reads the edit control itself, so typed text is included.
  return form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { return form.text(box); });
}

void TextBox::setText(std::string_view text) const {
  FormImpl& form = form_->impl();
  form.step(name_, ControlKind::TextBox, "Text", [&](Win32Control& box) { form.setText(box, text); });
}

} // namespace forms
