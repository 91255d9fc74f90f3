#pragma once

#include <QWidget>

namespace forms {

// A self-painted control that hands the presses and releases of the left button to the form's
// rules (FormModel::pointerPressed), which make clicks and double clicks of them, as labels and
// frames have them. The toolkit's double click is a press like any other here.
class ClickableWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 signals:
  void pressed(double ms, QPoint at); // the event's time stamp; the place in pixels of the screen
  void released(bool inside);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace forms
