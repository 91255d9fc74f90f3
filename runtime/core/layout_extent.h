#pragma once

// How far a window's controls reach, in pixels from its top left corner: the smallest client area
// that shows every control whole. A backend whose screen is smaller scales the window to fit it.

#include "runtime/forms_runtime.h"

namespace forms {

struct Extent {
  int width = 0, height = 0;
};

// The controls of the window itself (a frame's own lie inside it), its shapes with the half of a wide
// outline that lies outside them, and its lines with their width; not the controls hidden at start.
Extent layoutExtent(const FormLayout& layout);

} // namespace forms
