#pragma once

#include <QPushButton>

namespace forms {

// A command button. In the graphical style its face is one flat area of its back colour inside a
// raised 3-D bevel, sunken while pressed; otherwise the style's own. Either way a dotted mark shows
// the focus. Its keys and its pointer are the form's rules (FormModel), which hold it down while
// Space holds it or the pointer holds it and is over it.
class CommandButtonWidget : public QPushButton {
  Q_OBJECT

 public:
  CommandButtonWidget(const QString& caption, bool graphical, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool graphical_;
};

} // namespace forms
