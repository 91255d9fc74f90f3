#pragma once

// Drawing in the layout's pixels on a device context at the window's scale (its DPI over 96): the
// rectangles, outlines, dotted focus marks, pictures and texts of which the controls are made.

#include "runtime/forms_runtime.h"
#include "runtime/win32/parts.h"

#include <windows.h>

#include <string_view>
#include <vector>

struct IDWriteFontFace;

namespace forms {

// A font to draw a text in: GDI's, and the same font file's DirectWrite face at its size in device
// pixels where DirectWrite draws it, on the baseline of GDI's font (its ascent and descent).
struct TextFont {
  TextFont(HFONT gdi, IDWriteFontFace* face = nullptr, float em = 0, int ascent = 0, int descent = 0)
      : gdi(gdi), face(face), em(em), ascent(ascent), descent(descent) {}
  HFONT gdi;
  IDWriteFontFace* face;
  float em;
  int ascent, descent; // device pixels
};

class Painter {
 public:
  // Without text (a test's switch), every text is left out and all else drawn as it is.
  Painter(HDC dc, double scale, bool withText = true) : dc_(dc), scale_(scale), withText_(withText) {}

  int device(double pixels) const;
  void fill(int left, int top, int width, int height, Colour colour) const;
  // A one-pixel outline through the edge pixels, which are included.
  void outline(int left, int top, int right, int bottom, Colour colour) const;
  // The dotted rectangle of the focus: every other pixel of its edge, from its corner.
  void focusMark(int left, int top, int width, int height, Colour colour) const;
  // A picture of the desktop's pixels with its top left corner there; stretched when it was cut at
  // another scale.
  void picture(const Part& part, int left, int top, int width, int height) const;
  // An ellipse in the rectangle, filled and with its outline centred on its edge (width 0: none).
  void ellipse(int left, int top, int width, int height, bool filled, Colour fill, int outlineWidth, Colour outline) const;
  void line(int x1, int y1, int x2, int y2, int width, Colour colour) const;
  // One line of text with the top of its line box there, in a font made at this scale, each
  // character placed where `ends` (in pixels from the start) says the one before it ends.
  void text(const TextFont& font, double left, double top, std::wstring_view text, const std::vector<double>& ends,
            Colour colour) const;

 private:
  void fillDevice(const RECT& rect, Colour colour) const;
  HDC dc_;
  double scale_;
  bool withText_;
};

} // namespace forms
