#pragma once

// The desktop's own pixels of the controls whose look the standard Windows controls do not have
// (the option marks, the scroll bar's halves, the display's panel, the ball), at one and two device
// pixels a pixel, cut from the desktop's window by the build (make_parts.py). The backend draws
// them in place of its own approximations where they are there.

#include "runtime/forms_runtime.h"

#include <cstdint>
#include <string_view>

namespace forms {

struct Part {
  std::string_view control;  // the control it was cut from
  std::string_view name;     // what it shows: "option-on", "arrow-up-held", "panel", "picture" ...
  int scale;                 // device pixels a pixel
  int width, height;         // device pixels
  const std::uint32_t* pixels; // 0xAARRGGBB, row by row from the top
};

Rows<Part> parts();

// The picture of that name cut from that control at that scale, or nullptr.
inline const Part* findPart(std::string_view control, std::string_view name, int scale) {
  for (const Part& part : parts())
    if (part.control == control && part.name == name && part.scale == scale) return &part;
  return nullptr;
}

} // namespace forms
