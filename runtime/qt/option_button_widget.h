#pragma once

#include <QRadioButton>


namespace forms {

// An option button. A click anywhere on its rectangle selects it, as on the forms it comes from,
// not only on its button mark and caption. It shows the selection that the group's rules keep
// (FormModel): it does not check itself when clicked, and the toolkit's exclusive group (which
// gives it its accessible role) only ever follows the rules' one selection; a toggle from elsewhere
// (an assistive tool) is handed to the rules as selectionAsked. A dotted mark shows the focus.
class OptionButtonWidget : public QRadioButton {
  Q_OBJECT

 public:
  OptionButtonWidget(const QString& caption, QWidget* parent);

  void showSelected(bool selected);

 signals:
  void selectionAsked(bool selected);

 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
  void nextCheckState() override {} // a click selects it by the group's rules, not by the toolkit's
  void paintEvent(QPaintEvent* event) override;

 private:
  static inline bool showing_ = false; // the rules' selection is being shown, in any group
};

} // namespace forms
