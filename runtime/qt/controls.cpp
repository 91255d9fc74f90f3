// The property steps of the control handles and the Form that owns the controls.

#include "runtime/forms_runtime.h"

#include "runtime/core/text_limit.h"
#include "runtime/core/timer_rules.h"

#include "form_impl.h"
#include "form_timer.h"
#include "geometry.h"
#include "label_widget.h"
#include "option_button_widget.h"
#include "scroll_bar_widget.h"
#include "shape_widget.h"

#include <QLineEdit>
#include <QRadioButton>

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

Form::Form(const FormLayout& layout) : impl_(std::make_unique<FormImpl>(layout)) {}

Form::~Form() = default;

bool Form::contains(std::string_view control) const { return impl_->object(control) != nullptr; }

void Form::on(std::string_view control, Event event, std::function<void()> handler) {
  impl_->on(control, event, std::move(handler));
}

std::string Label::caption() const {
  return form_->impl().step<LabelWidget>(name_, ControlKind::Label, "Caption",
                                         [](LabelWidget& label) { return toStdString(label.caption()); });
}

void Label::setCaption(std::string_view text) const {
  form_->impl().step<LabelWidget>(name_, ControlKind::Label, "Caption",
                                  [text](LabelWidget& label) { label.setCaption(toQString(text)); });
}

std::string TextBox::text() const {
  return form_->impl().step<QLineEdit>(name_, ControlKind::TextBox, "Text",
                                       [](QLineEdit& edit) { return toStdString(edit.text()); });
}

void TextBox::setText(std::string_view text) const {
  form_->impl().step<QLineEdit>(name_, ControlKind::TextBox, "Text", [text](QLineEdit& edit) {
    edit.setText(toQString(textBoxText(text)));
    edit.setCursorPosition(0); // show the beginning: the whole part of a number, not its last digits
  });
}

bool OptionButton::selected() const {
  return form_->impl().step<QRadioButton>(name_, ControlKind::OptionButton, "Value",
                                          [](QRadioButton& option) { return option.isChecked(); });
}

void OptionButton::setSelected(bool selected) const {
  form_->impl().step<OptionButtonWidget>(name_, ControlKind::OptionButton, "Value", [selected](OptionButtonWidget& option) {
    option.setSelectedByProgram(selected); // clearing the selected one leaves none
  });
}

void OptionButton::setVisible(bool visible) const {
  form_->impl().step<QRadioButton>(name_, ControlKind::OptionButton, "Visible",
                                   [visible](QRadioButton& option) { option.setVisible(visible); });
}

std::int16_t ScrollBar::value() const {
  return form_->impl().step<ScrollBarWidget>(name_, ControlKind::VScrollBar, "Value", [](ScrollBarWidget& bar) {
    return static_cast<std::int16_t>(bar.layoutValue());
  });
}

float Shape::top() const {
  return form_->impl().step<ShapeWidget>(name_, ControlKind::Shape, "Top", [](ShapeWidget& shape) { return shape.top(); });
}

void Shape::setTop(float twips) const {
  form_->impl().step<ShapeWidget>(name_, ControlKind::Shape, "Top", [twips](ShapeWidget& shape) { shape.setTop(twips); });
}

void Timer::setEnabled(bool enabled) const {
  form_->impl().step<FormTimer>(name_, ControlKind::Timer, "Enabled", [enabled](FormTimer& timer) {
    switch (timerSwitch(timer.isActive(), enabled)) {
      case TimerSwitch::Start: timer.startInterval(); break;
      case TimerSwitch::Stop: timer.stop(); break;
      case TimerSwitch::Keep: break; // a running timer switched on again keeps its phase
    }
  });
}

} // namespace forms
