#include "runtime/core/text_measure.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace forms {
namespace {

// The next code point of UTF-8 text; a malformed byte stands for itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A stray or cut-off byte still advances by one, so the callers' loops end.
  if (length <= 1 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    code = (code << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return code;
}

// Font units at a pixel size in 1/64 pixel, cut there, as advances are.
std::int64_t scaled64(int units, int pixels, int unitsPerEm) {
  // With 2048 units per em at 16 pixels, 1001 units give 500.5, cut to 500.
  return static_cast<std::int64_t>(units) * pixels * 64 / unitsPerEm;
}

// The font's own heights: rounded to 1/64 pixel, then to whole pixels.
int roundedPixels(int units, int pixels, int unitsPerEm) {
  const std::int64_t exact = static_cast<std::int64_t>(units) * pixels * 64;
  const std::int64_t fixed = (exact + unitsPerEm / 2) / unitsPerEm; // to 1/64 pixel
  return static_cast<int>((fixed + 32) >> 6);
}

} // namespace

TextMeasure::TextMeasure(const FaceMetrics& face, int pixels)
    : face_(&face), pixels_(pixels), ascent_(roundedPixels(face.ascender, pixels, face.unitsPerEm)),
      descent_(roundedPixels(face.descender, pixels, face.unitsPerEm)) {}

const GlyphMetrics* TextMeasure::glyph(char32_t codePoint) const {
  const GlyphMetrics* end = face_->glyphs + face_->glyphCount;
  // The binary search needs the glyph table sorted by ascending code point.
  const GlyphMetrics* found = std::lower_bound(face_->glyphs, end, codePoint,
                                               [](const GlyphMetrics& glyph, char32_t code) { return glyph.codePoint < code; });
  return found != end && found->codePoint == codePoint ? found : nullptr;
}

int TextMeasure::width(std::string_view text) const {
  std::int64_t sum = 0;
  for (std::size_t at = 0; at < text.size();) {
    const GlyphMetrics* metrics = glyph(nextCodePoint(text, at));
    sum += scaled64(metrics ? metrics->advance : face_->missingAdvance, pixels_, face_->unitsPerEm);
  }
  // Adding 32, half a pixel, rounds: 500/64 becomes 532 >> 6 = 8 pixels.
  return static_cast<int>((sum + 32) >> 6);
}

TextMeasure::Ink TextMeasure::ink(std::string_view text) const {
  int high = 0, low = 0;
  bool any = false;
  for (std::size_t at = 0; at < text.size();) {
    const GlyphMetrics* metrics = glyph(nextCodePoint(text, at));
    // A glyph missing from the table has a width but adds no ink.
    if (!metrics || metrics->yMin == metrics->yMax) continue;
    high = any ? std::max<int>(high, metrics->yMax) : metrics->yMax;
    low = any ? std::min<int>(low, metrics->yMin) : metrics->yMin;
    any = true;
  }
  if (!any) return {0, -1};
  // Whole rows that the outline reaches into.
  const auto rows = [&](int units) {
    const std::int64_t fixed = scaled64(std::abs(units), pixels_, face_->unitsPerEm);
    // Adding 63 rounds up, so a partly covered row counts whole: 100/64 gives 2.
    const int whole = static_cast<int>((fixed + 63) >> 6);
    return units < 0 ? -whole : whole;
  };
  // Font heights grow upwards and rows downwards, hence the signs. Row 0 lies just below the
  // baseline, so a lowest point of 0 gives bottom row -1.
  return {-rows(high), rows(-low) - 1};
}

} // namespace forms
