#pragma once

// How much text a text box holds, the same in every backend: at most kTextBoxMaxLength UTF-16 code
// units, the desktop toolkit's own limit for a line of input. Typed or pasted text stops there in the
// box itself; text set by a handler is cut to it, never inside a character. No student's reading
// comes near it, and a step on the text never needs more memory than a few copies of it.

#include <string_view>

namespace forms {

constexpr auto kTextBoxMaxLength = 32767;

// The longest start of UTF-8 text that the box holds.
std::string_view textBoxText(std::string_view text);

} // namespace forms
