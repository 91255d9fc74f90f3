// The Form that owns the controls and the text box's property steps; the others are the core's
// (model_steps.cpp).

#include "runtime/forms_runtime.h"

#include "runtime/core/text_limit.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/qt_form.h"

#include <QLineEdit>

namespace forms {
namespace {

// The texts that handlers read are mostly numbers: plain ASCII goes straight into the string, where
// a short one needs no heap at all; other text goes the general way through UTF-8.
std::string toStdString(const QString& text) {
  std::string ascii(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c >= 0x80) return text.toStdString();
    ascii[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
  return ascii;
}

} // namespace

Form::Form(const FormLayout& layout) : view_(std::make_unique<QtForm>(layout)) {}

Form::~Form() = default;

bool Form::contains(std::string_view control) const { return qtForm(*this).model().contains(control); }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  qtForm(*this).model().on(control, event, std::move(handler));
}

FormModel& modelOf(Form& form) { return qtForm(form).model(); }

// The line edit holds the text: the student may have typed into it.
std::string TextBox::text() const {
  return qtForm(*form_).step(name_, ControlKind::TextBox, "Text",
                            [](QtControl& box) { return toStdString(static_cast<QLineEdit*>(box.object)->text()); });
}

void TextBox::setText(std::string_view text) const {
  qtForm(*form_).step(name_, ControlKind::TextBox, "Text", [text](QtControl& box) {
    auto* edit = static_cast<QLineEdit*>(box.object);
    edit->setText(toQString(textBoxText(text)));
    edit->setCursorPosition(0); // show the beginning: the whole part of a number, not its last digits
  });
}

} // namespace forms
