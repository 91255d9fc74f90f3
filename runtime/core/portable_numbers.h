#pragma once

// Floating-point number text for a standard library without floating-point <charconv> (LLVM 14's
// libc++, which the browser build uses), from the C library's correctly rounded printf and strtod:
// the same texts and values as std::to_chars and std::from_chars give.

#include <optional>
#include <string>
#include <string_view>

namespace forms::portable {

// As std::to_chars(first, last, value): the fewest digits that read back to the value, in fixed or
// scientific notation, whichever is shorter (fixed on a tie); "inf", "-nan" and the like as it writes them.
std::string shortestText(float value);
std::string shortestText(double value);

// As std::from_chars(first, last, value) in the general format, for text that it must read whole:
// an optional minus, digits with an optional point, an optional exponent. None when the text is not
// such a number or its value is out of the type's range (an infinity, or zero from nonzero digits).
std::optional<double> readDouble(std::string_view text);

} // namespace forms::portable
