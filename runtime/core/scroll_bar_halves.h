#pragma once

// The two halves of a vertical scroll bar, which every backend draws and hit-tests alike, in the
// bar's own layout pixels (at 96 dpi, from its top left corner; a backend hands a point of its own
// at the window's scale divided by it). The upper half is the bar's first height / 2 rows and the
// lower half the rest: the middle row of a bar of odd height, and a point exactly on the middle of
// one of even height, are the lower half's. A bar has no third part (no thumb, no track), so every
// point on it is on one half.

namespace forms {

constexpr int barMiddle(int height) { return height / 2; } // the lower half's first row

// Which half the point is on: 1 the upper, -1 the lower, 0 off the bar.
constexpr int barHalfAt(int width, int height, double x, double y) {
  if (!(x >= 0 && x < width && y >= 0 && y < height)) return 0;
  return y < barMiddle(height) ? 1 : -1;
}

} // namespace forms
