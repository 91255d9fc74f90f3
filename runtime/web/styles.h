#pragma once

// The pictures and colours of the page's controls that CSS alone does not give: the dotted focus
// mark, the option button's mark, a circle with its outline centred on its edge.

#include "runtime/forms_runtime.h"

#include <string>
#include <string_view>

namespace forms {

constexpr std::string_view kEmbeddedFamily = "forms-embedded"; // the family the page gives the embedded fonts
constexpr int kIndicatorSize = 14; // pixels of an option button's round mark

std::string cssColour(Colour colour); // "#rrggbb"

// The dotted rectangle of the focus, every other pixel of its edge, as a CSS image of that size.
// The default colour is black, the style's text colour.
std::string focusMark(int width, int height, Colour colour);

// A frame's etched border, a dark line with a light one just inside it, as CSS background layers
// over its back colour (beneath everything the frame holds): the dark one through the pixels of
// the rectangle from (0, top) to (width - 2, height - 2), the light one a pixel down and right.
std::string etchedBorder(int width, int height, int top, Colour back);

// A circle shape: its interior filled and its outline centred on its edge, as a CSS image of the
// shape's pixels and the half of the outline outside them.
std::string circlePicture(const ShapeRow& row);

} // namespace forms
