#pragma once

#include <QLineEdit>

namespace forms {

// A text box: a line edit that keeps the start of its text in view, which for the numbers the
// handlers write is the whole part. Tab selects the text as in any text field, with the cursor at
// its start; when the focus leaves, the cursor goes back to the start.
class TextBoxWidget : public QLineEdit {
  Q_OBJECT

 public:
  TextBoxWidget(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

} // namespace forms
