#pragma once

// Layout units as every backend shows them: 15 twips to one pixel at 96 dpi (the backend scales with
// the screen's pixel density), colours 0x00BBGGRR split into their channels.

#include "runtime/forms_runtime.h"

#include <cmath>

namespace forms {

constexpr int kTwipsPerPixel = 15;
constexpr int kIndicatorSize = 14; // pixels of an option button's round mark, at 96 dpi

inline int toPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// A font's size in points as whole pixels at 96 dpi.
inline int fontPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

struct Rgb {
  int red, green, blue;
};

constexpr Rgb toRgb(Colour colour) {
  return {static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
          static_cast<int>((colour >> 16) & 0xFFu)};
}

} // namespace forms
