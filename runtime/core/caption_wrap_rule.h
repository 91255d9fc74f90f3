#pragma once

// How a label breaks its caption into the lines it shows within a width, for every backend, which
// measures the text in its own font. A line breaks at the last blank that still fits on it; that
// one blank is dropped and the blanks after it indent the next line, so runs of blanks place words
// as the caption's author spaced them. A word wider than the label stands alone on its line.

#include <cstddef>
#include <string_view>
#include <vector>

namespace forms {

struct LineRange {
  std::size_t start, end; // code units of the caption, the end excluded
};

// `advance(start, end)` is the width of that part of the caption in the backend's units; Char is the
// backend's code unit (a blank is ' ' in UTF-8 and UTF-16 alike).
template <class Char, class Advance>
std::vector<LineRange> wrapCaption(std::basic_string_view<Char> caption, int width, Advance advance) {
  std::vector<LineRange> lines;
  const std::size_t length = caption.size();
  std::vector<std::size_t> blanks;
  for (std::size_t i = 0; i < length; ++i)
    if (caption[i] == Char(' ')) blanks.push_back(i);

  std::size_t start = 0;
  auto firstBlank = blanks.begin(); // the first blank at or after start
  while (start < length) {
    if (advance(start, length) <= width) {
      lines.push_back({start, length});
      break;
    }
    // The last blank up to which the line still fits. A longer line is never narrower, so a binary
    // search finds it: measuring text is what wrapping costs, and long runs of blanks are common.
    auto fits = firstBlank, tooWide = blanks.end();
    while (fits != tooWide) {
      const auto middle = fits + (tooWide - fits) / 2;
      if (advance(start, *middle) <= width) {
        fits = middle + 1;
      } else {
        tooWide = middle;
      }
    }
    if (fits == firstBlank) { // no blank fits: the word overflows up to its end
      if (firstBlank == blanks.end()) {
        lines.push_back({start, length});
        break;
      }
      ++fits;
    }
    const std::size_t breakAt = *(fits - 1);
    lines.push_back({start, breakAt});
    start = breakAt + 1;
    firstBlank = fits;
  }
  return lines;
}

} // namespace forms

namespace forms {

// How many pixels a label's lines move up when a font taller than the label would cut the
// descenders of its last line at the lower edge: by what the glyphs overhang, as far as the blank
// above the first line allows. Ink is measured from the baseline, pixel rows: the first line's top
// row (negative, above it) and the last line's bottom row.
constexpr int captionLift(int lines, int lineHeight, int ascent, int areaHeight, int firstInkTop, int lastInkBottom) {
  if (lines == 0 || lines * lineHeight <= areaHeight) return 0;
  const int overhang = (lines - 1) * lineHeight + ascent + lastInkBottom - (areaHeight - 1);
  const int blankAbove = ascent + firstInkTop;
  return overhang > 0 && blankAbove > 0 ? (overhang < blankAbove ? overhang : blankAbove) : 0;
}

} // namespace forms
