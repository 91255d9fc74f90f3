/*
 * Squeezes blanks in one pass over the bytes, holding each blank back until a word follows, so
 * none is left at the end.
 */
#include "spoken_text.h"

namespace forms {

std::string spokenText(std::string_view caption) {
  std::string spoken;
  bool blank = false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    const bool noBreakSpace = c == '\xC2' && i + 1 < caption.size() && caption[i + 1] == '\xA0';
    if (c == ' ' || (c >= '\t' && c <= '\r') || noBreakSpace) {
      blank = true;
      // Skips the second byte of the two-byte no-break space.
      if (noBreakSpace) ++i;
      continue;
    }
    if (blank && !spoken.empty()) spoken += ' ';
    blank = false;
    spoken += c;
  }
  return spoken;
}

} // namespace forms
