#pragma once

#include <QRadioButton>

#include <vector>

namespace forms {

// An option button. A click anywhere on its rectangle selects it, as on the forms it comes from,
// not only on its button mark and caption. The arrow keys move the focus among the visible options
// of its container without selecting; Space or Enter selects the focused one, which is its click.
// Tab into the group lands on the selected option. A dotted mark shows the focus.
class OptionButtonWidget : public QRadioButton {
  Q_OBJECT

 public:
  OptionButtonWidget(const QString& caption, QWidget* parent);

 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<OptionButtonWidget*> group() const; // the visible options of the container, in reading order
  void makeSelectedTheTabStop() const;
};

} // namespace forms
