#pragma once

#include "runtime/forms_runtime.h"

#include <QWidget>

namespace forms {

// A straight line between two points of its container, of a width in pixels centred on it.
class LineWidget : public QWidget {
  Q_OBJECT

 public:
  LineWidget(const LineRow& row, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const LineRow& row_;
  QPoint from_;
  QPoint to_;
};

} // namespace forms
