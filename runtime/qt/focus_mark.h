#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace forms {

// The mark of the control that holds the keyboard focus: a dotted rectangle, every other pixel of
// its edge in the given colour, as the classic controls draw it. Drawn whenever the control has the
// focus, whether the focus came by key, by pointer or from the program at start-up.
void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour);

} // namespace forms
