// The desktop's pictures of controls unpacked from the build's runs when first asked for.

#include "runtime/win32/parts.h"

#include <deque>
#include <vector>

namespace forms {
namespace {

struct Unpacked {
  const PackedPart* from;
  std::vector<std::uint32_t> pixels;
  Part part;
};

std::vector<std::uint32_t> unpack(const PackedPart& packed) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(packed.width) * static_cast<std::size_t>(packed.height));
  for (std::size_t i = 0; i < packed.wordCount;) {
    const std::uint32_t count = packed.words[i] >> 1;
    if (packed.words[i] & 1) {
      pixels.insert(pixels.end(), count, packed.words[i + 1]);
      i += 2;
    } else {
      pixels.insert(pixels.end(), packed.words + i + 1, packed.words + i + 1 + count);
      i += 1 + count;
    }
  }
  return pixels;
}

} // namespace

const Part* findPart(std::string_view control, std::string_view name, int scale) {
  static std::deque<Unpacked> unpacked; // a deque: the parts handed out stay where they are
  for (const PackedPart& packed : packedParts()) {
    if (packed.control != control || packed.name != name || packed.scale != scale) continue;
    for (const Unpacked& done : unpacked)
      if (done.from == &packed) return &done.part;
    Unpacked& made = unpacked.emplace_back(Unpacked{&packed, unpack(packed), {}});
    made.part = {packed.control, packed.name, packed.scale, packed.width, packed.height, made.pixels.data()};
    return &made.part;
  }
  return nullptr;
}

} // namespace forms
