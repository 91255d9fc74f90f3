#include "runtime/core/text_limit.h"

namespace forms {

std::string_view textBoxText(std::string_view text) {
  std::size_t units = 0, at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A character of four bytes is two code units (a surrogate pair); a stray byte counts as one.
    const std::size_t count = lead >= 0xF0 ? 2 : 1;
    if (units + count > static_cast<std::size_t>(kTextBoxMaxLength)) break;
    units += count;
    ++at;
    // The continuation bytes that follow belong to the character.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

} // namespace forms
