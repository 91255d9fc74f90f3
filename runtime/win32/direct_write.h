#pragma once

// The texts drawn by DirectWrite (Windows 7 and later), from the embedded font files: each character
// at its design place, as the desktop places it, its glyph antialiased along the line and fitted to
// the pixels across it only, so that the gaps between characters stay even at every scale. GDI's
// glyphs, fitted to the pixels both ways, are wider or narrower than their design places and make
// the gaps jump ("ВЫБЕ РИТЕ"). Where DirectWrite is missing, the texts are GDI's. Wine's DirectWrite
// keeps no glyph and rasterizes each anew at every line it draws (with the font's hinting program):
// there each glyph is rasterized once, and a line is put together from the glyphs' pictures, the same
// pixels.

#include "runtime/forms_runtime.h"

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

struct IDWriteFontFace;

namespace forms {

class DirectWrite {
 public:
  // The one of the process; nullptr where the system has no DirectWrite.
  static DirectWrite* get();
  ~DirectWrite();
  DirectWrite(const DirectWrite&) = delete;
  DirectWrite& operator=(const DirectWrite&) = delete;

  // A face of a font file in memory that lives as long as the process (a resource).
  IDWriteFontFace* face(const void* data, std::size_t size);

  // One line of text with its baseline's start there (device pixels of the context), each character
  // `advances` device pixels after the one before, in a font of `em` device pixels.
  bool draw(HDC dc, IDWriteFontFace* face, float em, double x, int baseline, std::wstring_view text,
            const std::vector<float>& advances, int above, int below, Colour colour);
  // Each character's advance by the font's design, in its units (no glyph is loaded at a size),
  // and the font's units per em; false where the face lacks a character.
  bool designAdvances(IDWriteFontFace* face, std::wstring_view text, std::vector<int>& advances, int& unitsPerEm) const;

  // Whether the lines drawn are put together from each glyph's picture, rasterized once (where they
  // are then the same pixels as DirectWrite's own), rather than drawn by DirectWrite one by one.
  bool linesFromGlyphPictures() const;
  // Off: DirectWrite draws every line itself (a check compares the two).
  void putLinesTogether(bool on) { putTogether_ = on; }

 private:
  DirectWrite() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool putTogether_ = true;
};

} // namespace forms
