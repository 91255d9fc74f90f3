#pragma once

// The desktop's own pixels of the controls whose look the standard Windows controls do not have
// (the option marks, the scroll bar's halves, the display's panel, the ball), at one and two device
// pixels a pixel, cut from the desktop's window by the build (make_parts.py). The backend draws
// them in place of its own approximations where they are there. They are kept packed in runs and
// unpacked when first drawn, so that the image holds little of them and memory only those shown.

#include "runtime/forms_runtime.h"

#include <cstddef>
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

// A picture as the build packs it: words (count << 1 | 1) followed by the pixel that repeats count
// times, and words (count << 1) followed by count pixels as they are.
struct PackedPart {
  std::string_view control, name;
  int scale;
  int width, height;
  const std::uint32_t* words;
  std::size_t wordCount;
};

Rows<PackedPart> packedParts(); // the build's table (make_parts.py)

// The picture of that name cut from that control at that scale, unpacked, or nullptr. Unpacked
// once and kept for the program's life.
const Part* findPart(std::string_view control, std::string_view name, int scale);

} // namespace forms
