#pragma once

#include <QRadioButton>


namespace forms {

// An option button. A click anywhere on its rectangle selects it, as on the forms it comes from,
// not only on its button mark and caption. The keys and the group's tab stop follow the core's
// rules (option_group.h, keyboard.h): the arrow keys move the focus among the visible options of
// its container without selecting; Space or Enter selects the focused one, which is its click.
// Tab into the group lands on the selected option. A dotted mark shows the focus.
class OptionButtonWidget : public QRadioButton {
  Q_OBJECT

 public:
  OptionButtonWidget(const QString& caption, QWidget* parent);

  // Selects or clears it as the program does, by the group's rule.
  void setSelectedByProgram(bool selected);

 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void makeSelectedTheTabStop() const;
};

} // namespace forms
