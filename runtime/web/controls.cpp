// The Form that owns the controls and the text box's property steps, in the browser.

#include "runtime/forms_runtime.h"

#include "runtime/core/text_limit.h"
#include "runtime/web/page.h"
#include "runtime/web/web_form.h"

namespace forms {

Form::Form(const FormLayout& layout) : view_(std::make_unique<WebForm>(layout)) {}

Form::~Form() = default;

bool Form::contains(std::string_view control) const { return webForm(*this).model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  webForm(*this).model().on(control, event, std::move(handler));
}

FormModel& modelOf(Form& form) { return webForm(form).model(); }

std::string TextBox::text() const {
  // The page's text field holds the text: the student may have typed into it.
  return webForm(*form_).step(name_, ControlKind::TextBox, "Text", [](WebControl& box) { return page::value(box.name); });
}

void TextBox::setText(std::string_view text) const {
  webForm(*form_).step(name_, ControlKind::TextBox, "Text", [text](WebControl& box) { page::setValue(box.name, textBoxText(text)); });
}

} // namespace forms
