#include "shape_widget.h"

#include "geometry.h"

#include <QPaintEvent>
#include <QPainter>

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

void ShapeWidget::paintEvent(QPaintEvent* event) {
  const QRect shape = rect().adjusted(overhang_, overhang_, -overhang_, -overhang_);
  const bool circle = row_.form == ShapeForm::Circle;
  const int width = row_.outlineWidth;
  // Inside a transparent rectangle nothing is drawn: a repaint there (the ball passing behind the
  // vessel's wall) leaves the outline alone.
  const int inner = width - width / 2; // outline pixels inside the edge
  if (!circle && row_.interior == Interior::Transparent &&
      shape.adjusted(inner, inner, -inner, -inner).contains(event->region().boundingRect()))
    return;
  QPainter painter(this);

  if (row_.interior != Interior::Transparent) {
    const QColor colour = toQColor(row_.interiorColour);
    if (circle) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour);
      painter.drawEllipse(shape);
    } else {
      painter.fillRect(shape, colour);
    }
  }

  // An outline of w pixels covers w/2 pixels outside the edge and the rest inside it. Its centre
  // line lies on the pixel edge for even widths and on the middle of the edge pixel for odd ones.
  if (width <= 0) return;
  const qreal inset = (width % 2 != 0) ? 0.5 : 0.0;
  const QRectF centreLine = QRectF(shape).adjusted(inset, inset, -inset, -inset);
  const QColor colour = row_.outlineColour == kDefaultColour ? palette().color(QPalette::WindowText)
                                                             : toQColor(row_.outlineColour);
  QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (circle) {
    painter.drawEllipse(centreLine);
  } else {
    painter.drawRect(centreLine);
  }
}

} // namespace forms
