#pragma once

#include <QRadioButton>


namespace forms {

// An option button. It shows the selection and the press that the rules keep (FormModel), which
// take a press anywhere on its rectangle, as on the forms it comes from, not only on its button
// mark and caption: it does not check itself when clicked, and the toolkit's exclusive group (which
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
  void nextCheckState() override {} // a click selects it by the group's rules, not by the toolkit's
  void paintEvent(QPaintEvent* event) override;

 private:
  static inline bool showing_ = false; // the rules' selection is being shown, in any group
};

} // namespace forms
