#pragma once

#include "runtime/forms_runtime.h"

#include <QScrollBar>

namespace forms {

// A vertical scroll bar whose lower end is its minimum: the upper arrow and the Up key raise the
// value, like a spin box. Inside, the toolkit's bar runs over the negated range. It shows the value
// and the held half that the form's rules keep (FormModel) and hands them its pointer's press,
// moves and release, at their points, and its wheel's turns; it steps and repeats nothing itself,
// and which half a point is on is the rules' too. A value set from elsewhere (its menu, an
// assistive tool) is asked of the rules as valueAsked. It shows its two halves as two arrows
// (ScrollBarStyle), with no thumb and no track. A dotted mark shows the focus.
class ScrollBarWidget : public QScrollBar {
  Q_OBJECT

 public:
  ScrollBarWidget(const ScrollRange& range, QWidget* parent);

  int layoutValue() const { return -value(); }
  void showValue(int layoutValue);
  // The half shown pressed (1 the upper, -1 the lower, 0 none) and the half held, which may be
  // shown raised while the pointer is off it.
  void showHeld(int shown, int held);

 signals:
  // The left button pressed at a point, and the pointer moved to one while a half is held, in the
  // bar's pixels (the layout's).
  void pressedAt(QPointF at);
  void pointerMoved(QPointF at);
  void released();
  void valueAsked(int layoutValue);
  void wheeled(int up, int right); // the wheel turned over it: 120 a notch, up and right positive

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool showing_ = false;
  int shown_ = 0;
  int held_ = 0;
};

} // namespace forms
