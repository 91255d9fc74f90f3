#pragma once

// Text measured from a face's own metrics at a size in whole pixels, as the desktop's toolkit
// measures an unkerned font hinted on the vertical only: each glyph's advance scaled to 1/64 pixel
// and cut there, the sum rounded to whole pixels; ascent and descent rounded apart, the line as
// high as both. Captions thus break at the same blanks and stand at the same rows in every backend.

#include "runtime/core/font_faces.h"

#include <string_view>

namespace forms {

class TextMeasure {
 public:
  TextMeasure(const FaceMetrics& face, int pixels);

  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineHeight() const { return ascent_ + descent_; }

  // The advance of UTF-8 text, whole pixels.
  int width(std::string_view text) const;

  // The rows that the text's glyphs cover, from the baseline: the top row (negative, above it) and
  // the bottom row. Text without ink gives 0 and -1.
  struct Ink {
    int top, bottom;
  };
  Ink ink(std::string_view text) const;

 private:
  const GlyphMetrics* glyph(char32_t codePoint) const;

  const FaceMetrics* face_ = nullptr;
  int pixels_ = 0;
  int ascent_ = 0, descent_ = 0;
};

} // namespace forms
