#include "runtime/core/layout_extent.h"

#include "runtime/core/units.h"

#include <algorithm>

namespace forms {

Extent layoutExtent(const FormLayout& layout) {
  Extent extent;
  const auto reach = [&](int right, int bottom) {
    extent.width = std::max(extent.width, right);
    extent.height = std::max(extent.height, bottom);
  };
  for (const ControlRow& row : layout.controls)
    if (row.container.empty() && row.kind != ControlKind::Timer && (row.settings & kHidden) == 0)
      reach(toPixels(row.left) + toPixels(row.width), toPixels(row.top) + toPixels(row.height));
  for (const ShapeRow& row : layout.shapes) {
    // Halved in whole pixels: an outline of 3 gives 1, so a shape at 10 with width 20 reaches 10 -
    // 1 + 20 + 2 = 31.
    const int overhang = row.outlineWidth / 2;
    reach(toPixels(row.left) - overhang + toPixels(row.width) + 2 * overhang,
          toPixels(row.top) - overhang + toPixels(row.height) + 2 * overhang);
  }
  for (const LineRow& row : layout.lines)
    if (row.container.empty())
      reach(std::max(toPixels(row.x1), toPixels(row.x2)) + row.width, std::max(toPixels(row.y1), toPixels(row.y2)) + row.width);
  return extent;
}

} // namespace forms
