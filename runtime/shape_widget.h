#pragma once

#include "forms_runtime.h"

#include <QWidget>

namespace forms {

// A rectangle or circle with an opaque back, a solid fill or a transparent interior, and an
// outline centred on its edge: the widget reaches beyond the shape by half the outline width. Its
// vertical position is kept in twips, single precision, as the handlers read and write it.
class ShapeWidget : public QWidget {
  Q_OBJECT

 public:
  ShapeWidget(const ShapeRow& row, QWidget* parent);

  float top() const { return top_; }
  void setTop(float twips);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  const ShapeRow& row_;
  float top_;
  int overhang_; // pixels of outline outside the shape on each side
};

} // namespace forms
