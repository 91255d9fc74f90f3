#pragma once

#include <QWidget>

namespace forms {

// A self-painted control that reports clicks and double-clicks of the left button, as labels and
// frames do.
class ClickableWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace forms
