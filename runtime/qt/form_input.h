#pragma once

// The keys, the focus leaving and the Tab key of every control's widget and of the window, before the
// toolkit's own handling: what the rules take never reaches the widget (input.cpp).

#include <QObject>

namespace forms {

class QtForm;

class FormInput : public QObject {
 public:
  explicit FormInput(QtForm& form);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtForm& form_;
};

} // namespace forms
