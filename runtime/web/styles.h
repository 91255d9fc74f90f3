#pragma once

// The pictures and colours of the page's controls that CSS alone does not give: the dotted focus
// mark, the option button's mark, a circle with its outline centred on its edge.

#include "runtime/forms_runtime.h"

#include <string>
#include <string_view>

namespace forms {

constexpr std::string_view kEmbeddedFamily = "forms-embedded"; // the family the page gives the embedded fonts

std::string cssColour(Colour colour); // "#rrggbb"
std::string px(double pixels);       // a length: "12px", "0.5px"

// The dotted rectangle of the focus, every other pixel of its edge, as a CSS image of that size.
// The default colour is black, the style's text colour.
std::string focusMark(int width, int height, Colour colour);

// The outlines that the desktop draws through the edge pixels of a rectangle, as CSS background
// layers (beneath everything a frame holds), at one device pixel a pixel and at two, where the
// desktop leaves out the outer device pixel of the two left corners (css: --outline-1x, --outline-2x).
struct Outline {
  std::string colour;
  int left, top, right, bottom; // the edge pixels
};
std::string outlineLayers(const Outline* outlines, int count, bool twoDevicePixels);

// A frame's etched border: a dark line through the rectangle from (0, top) to (width - 2,
// height - 2) and a light one a pixel down and right, drawn after it.
std::string etchedBorder(int width, int height, int top);

// A circle shape: its interior filled and its outline centred on its edge, as a CSS image of the
// shape's pixels and the half of the outline outside them.
std::string circlePicture(const ShapeRow& row);

} // namespace forms
