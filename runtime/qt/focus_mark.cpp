#include "runtime/qt/focus_mark.h"

#include <QPainter>

namespace forms {

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour) {
  if (rect.width() < 1 || rect.height() < 1) return;
  // Filled one-pixel dots stay whole and sharp at any device pixel ratio.
  const auto dot = [&](int x, int y) {
    if (((x - rect.left()) + (y - rect.top())) % 2 == 0) painter.fillRect(QRect(x, y, 1, 1), colour);
  };
  for (int x = rect.left(); x <= rect.right(); ++x) {
    dot(x, rect.top());
    dot(x, rect.bottom());
  }
  for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
    dot(rect.left(), y);
    dot(rect.right(), y);
  }
}

} // namespace forms
