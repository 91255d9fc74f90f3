#pragma once

#include <QLineEdit>

namespace forms {

// A text box: a line edit that keeps the start of its text in view, which for the numbers the
// handlers write is the whole part: when the focus leaves, the cursor goes back to the start. What
// Tab selects in it is the form's rule (FormModel::tab).
class TextBoxWidget : public QLineEdit {
  Q_OBJECT

 public:
  TextBoxWidget(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

} // namespace forms
