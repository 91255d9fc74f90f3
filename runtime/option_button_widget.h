#pragma once

#include <QRadioButton>

namespace forms {

// An option button that a click anywhere on its rectangle selects, as on the forms it comes from,
// not only on its button mark and caption.
class OptionButtonWidget : public QRadioButton {
  Q_OBJECT

 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

} // namespace forms
