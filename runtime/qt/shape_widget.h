#pragma once

#include "runtime/forms_runtime.h"

#include <QImage>
#include <QWidget>

namespace forms {

// A rectangle or circle with an opaque back, a solid fill or a transparent interior, and an
// outline centred on its edge: the widget reaches beyond the shape by half the outline width. Its
// vertical position is kept in twips, single precision, as the handlers read and write it.
//
// A rectangle is drawn as rectangles of pixels. A circle, which the painter would trace and fill
// as a path at every repaint, is drawn once into a picture of its own from its second paint on
// (a circle that moves is repainted at every pixel of its way), and the picture is copied.
class ShapeWidget : public QWidget {
  Q_OBJECT

 public:
  ShapeWidget(const ShapeRow& row, QWidget* parent);

  float top() const { return top_; }
  void setTop(float twips);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void place();
  void draw(QPainter& painter) const;
  QColor outlineColour() const;


  const ShapeRow& row_;
  float top_;
  int overhang_; // pixels of outline outside the shape on each side
  bool painted_ = false;
  QImage picture_; // a circle as drawn, once it has been painted twice
};

} // namespace forms
