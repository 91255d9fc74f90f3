#include "runtime/qt/clickable_widget.h"

#include <QMouseEvent>

namespace forms {

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed(static_cast<double>(event->timestamp()), event->globalPosition().toPoint());
}

void ClickableWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit released(rect().contains(event->position().toPoint()));
}

} // namespace forms
