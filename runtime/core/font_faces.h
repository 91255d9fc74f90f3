#pragma once

// The metrics of the fonts that a program embeds, read from the font files at build time
// (make_font_faces.py, forms_add_font_faces in font_faces.cmake), so that every backend can measure
// text exactly as the font itself says, whatever its toolkit or browser reports.

#include "runtime/forms_runtime.h"

#include <cstdint>

namespace forms {

struct GlyphMetrics {
  std::uint16_t codePoint;
  std::uint16_t advance; // font units
  std::int16_t yMin, yMax; // the glyph's outline, font units above the baseline; 0, 0 for none
};

struct FaceMetrics {
  int weight; // 400 regular, 700 bold
  int unitsPerEm, ascender, descender; // the descender counted down from the baseline
  const GlyphMetrics* glyphs; // by code point, ascending
  std::size_t glyphCount;
  int missingAdvance; // of the font's .notdef glyph, for a character it lacks
};

// The embedded faces; defined by the generated file that a program links. Empty: none embedded.
Rows<FaceMetrics> embeddedFaces();

// The face of the embedded ones nearest to a weight, nullptr when there are none.
const FaceMetrics* faceOfWeight(Rows<FaceMetrics> faces, int weight);

} // namespace forms
