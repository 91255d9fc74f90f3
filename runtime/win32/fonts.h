#pragma once

// The layout's fonts on Windows: the font files the program embeds (RCDATA resources named after
// the files) registered for this process alone, so that nothing is installed; their family then
// stands in for the layout's families, so that line breaks do not depend on the machine's fonts.
// Fonts are made on demand at a scale and kept for the run.

#include "runtime/forms_runtime.h"
#include "runtime/win32/painter.h"

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace forms {

// The name of the resource that holds an embedded file: "LiberationSans-Regular.ttf" is
// LIBERATIONSANS_REGULAR_TTF (the resource script's names allow no dot or minus).
std::wstring resourceName(std::string_view file);

// The family name of a TrueType font file, as Windows knows it; empty when the file gives none.
std::wstring familyOf(const unsigned char* font, std::size_t size);

struct FontMetrics {
  int ascent = 0, descent = 0; // whole pixels at 96 dpi
  int lineHeight() const { return ascent + descent; }
};

class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Registers the layout's embedded files; those that are missing are left out.
  void registerEmbedded(const FormLayout& layout);

  // The font asked for, its size scaled (1: the layout's own pixels, in which texts are measured).
  HFONT font(const FontSpec& wanted, double scale);
  // The same with its DirectWrite face, where the system has DirectWrite and the font is embedded.
  TextFont textFont(const FontSpec& wanted, double scale);
  FontMetrics metrics(const FontSpec& wanted);
  // The width of a text in the layout's pixels, from the font's design (not hinted at a size), as
  // the other backends measure it: line breaks and centring are the same at every scale.
  double width(const FontSpec& wanted, std::wstring_view text);
  // Where each character of a text ends, from its start, in the layout's pixels and by the font's
  // design: a text drawn at these places has the width it was measured with, at every scale.
  std::vector<double> ends(const FontSpec& wanted, std::wstring_view text);
  // How far the ink of a text reaches above and below its baseline, in the layout's pixels.
  struct Ink {
    int above = 0, below = 0;
  };
  Ink ink(const FontSpec& wanted, std::wstring_view text);

 private:
  HDC measuring();
  HFONT design(const FontSpec& wanted); // the font at its em square, where advances are not rounded
  IDWriteFontFace* face(const FontSpec& wanted); // the embedded file's DirectWrite face, or nullptr
  // Where each character of a text ends, in the font's units at its em square: from the font's
  // design (its DirectWrite face), else measured by GDI at the em square.
  std::vector<int> designEnds(const FontSpec& wanted, std::wstring_view text, int& unitsPerEm);
  // Where a text's characters end, measured once for each text (the display's figures change at
  // every tick of a stopwatch: the texts kept are let go at a bound).
  const std::vector<double>& measured(const FontSpec& wanted, std::wstring_view text);
  struct Embedded {
    const void* data;
    std::size_t size;
    int weight; // the file's own, 400 or 700
  };
  std::vector<Embedded> files_;
  std::wstring family_; // the embedded family, or empty
  std::map<std::tuple<std::string, int, int>, HFONT> made_; // family, weight, size in device pixels
  std::map<HFONT, TextFont> textFonts_;
  std::map<std::pair<HFONT, std::wstring>, std::vector<double>> measured_; // by the font at its em square
  HDC measuring_ = nullptr;
};

} // namespace forms
