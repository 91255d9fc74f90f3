/*
 * Turns left-button mouse events into signals; a release counts as a click only when it lands
 * inside the widget.
 */
#include "clickable_widget.h"

#include <QMouseEvent>

namespace forms {

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void ClickableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

} // namespace forms
