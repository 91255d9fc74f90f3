#include "runtime/qt/line_widget.h"

#include "runtime/qt/geometry.h"

#include <QLineF>
#include <QPainter>

namespace forms {

LineWidget::LineWidget(const LineRow& row, QWidget* parent) : QWidget(parent), row_(row) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  const QPoint a(toPixels(row.x1), toPixels(row.y1));
  const QPoint b(toPixels(row.x2), toPixels(row.y2));
  const int reach = row.width / 2 + 1;
  const QRect box = QRect(a, b).normalized().adjusted(-reach, -reach, reach, reach);
  setGeometry(box);
  from_ = a - box.topLeft();
  to_ = b - box.topLeft();
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(toQColor(row_.colour), row_.width, Qt::SolidLine, Qt::FlatCap));
  // Through the middle of the end pixels, so that an odd width lies symmetric about them, and half
  // a pixel beyond each, so that both end pixels are covered whole.
  const QPointF from = QPointF(from_) + QPointF(0.5, 0.5), to = QPointF(to_) + QPointF(0.5, 0.5);
  const QLineF line(from, to);
  if (line.length() == 0) return;
  const QPointF half = (to - from) / line.length() / 2.0;
  painter.drawLine(from - half, to + half);
}

} // namespace forms
