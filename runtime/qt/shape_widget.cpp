#include "runtime/qt/shape_widget.h"

#include "runtime/qt/geometry.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace forms {

ShapeWidget::ShapeWidget(const ShapeRow& row, QWidget* parent)
    : QWidget(parent), row_(row), top_(static_cast<float>(row.top)), overhang_(row.outlineWidth / 2) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // A filled rectangle whose outline lies within it covers every pixel of the widget: what lies
  // behind it (the window's back) need not be painted when something in front of it moves.
  if (row.form == ShapeForm::Rectangle && row.interior != Interior::Transparent && overhang_ == 0)
    setAttribute(Qt::WA_OpaquePaintEvent);
  place();
}

void ShapeWidget::setTop(float twips) {
  if (twips == top_) return;
  top_ = twips;
  place();
}

void ShapeWidget::place() {
  const QRect shape(toPixels(row_.left), toPixels(top_), toPixels(row_.width), toPixels(row_.height));
  setGeometry(shape.adjusted(-overhang_, -overhang_, overhang_, overhang_));
}

void ShapeWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) picture_ = QImage(); // the outline may follow the palette
  QWidget::changeEvent(event);
}

QColor ShapeWidget::outlineColour() const {
  return row_.outlineColour == kDefaultColour ? palette().color(QPalette::WindowText) : toQColor(row_.outlineColour);
}

void ShapeWidget::paintEvent(QPaintEvent* event) {
  const QRect shape = rect().adjusted(overhang_, overhang_, -overhang_, -overhang_);
  const int width = row_.outlineWidth;
  // Inside a transparent rectangle nothing is drawn: a repaint there (the ball passing behind the
  // vessel's wall) leaves the outline alone.
  const int inner = width - width / 2; // outline pixels inside the edge
  if (row_.form != ShapeForm::Circle && row_.interior == Interior::Transparent &&
      shape.adjusted(inner, inner, -inner, -inner).contains(event->region().boundingRect()))
    return;
  QPainter painter(this);
  if (row_.form != ShapeForm::Circle || !std::exchange(painted_, true)) {
    draw(painter);
    return;
  }
  const qreal ratio = devicePixelRatioF();
  if (picture_.isNull() || picture_.devicePixelRatio() != ratio || picture_.size() != size() * ratio) {
    picture_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::transparent);
    QPainter picturePainter(&picture_);
    draw(picturePainter);
  }
  painter.drawImage(0, 0, picture_);
}

// An outline of w pixels covers w/2 pixels outside the edge and the rest inside it.
void ShapeWidget::draw(QPainter& painter) const {
  const QRect shape = rect().adjusted(overhang_, overhang_, -overhang_, -overhang_);
  const int width = row_.outlineWidth;
  const QColor fill = toQColor(row_.interiorColour);

  if (row_.form == ShapeForm::Rectangle) {
    if (row_.interior != Interior::Transparent) painter.fillRect(shape, fill);
    if (width <= 0) return;
    const QRect outer = rect(); // the outline's outer edge; the outline is width pixels wide
    const QColor colour = outlineColour();
    if (outer.width() <= 2 * width || outer.height() <= 2 * width) { // all outline, no inside
      painter.fillRect(outer, colour);
      return;
    }
    painter.fillRect(outer.x(), outer.y(), outer.width(), width, colour);
    painter.fillRect(outer.x(), outer.bottom() - width + 1, outer.width(), width, colour);
    painter.fillRect(outer.x(), outer.y() + width, width, outer.height() - 2 * width, colour);
    painter.fillRect(outer.right() - width + 1, outer.y() + width, width, outer.height() - 2 * width, colour);
    return;
  }

  if (row_.interior != Interior::Transparent) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(shape);
  }
  // The outline's centre line lies on the pixel edge for even widths and on the middle of the edge
  // pixel for odd ones.
  if (width <= 0) return;
  const qreal inset = (width % 2 != 0) ? 0.5 : 0.0;
  painter.setPen(QPen(outlineColour(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(shape).adjusted(inset, inset, -inset, -inset));
}

} // namespace forms
