// The engine experiment of scripts/webkit-compile-race: decimal texts read back by strtod, as the
// page's stopwatch reads its display back, again and again; the count of readings that differ from
// the first ones. Nothing of the bench: a program this small traps in WebKit in the same way.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emscripten.h>

namespace {

const char* const kTexts[] = {"36000.01", "12.345678901234567", "0.1", "1e-5", "98765.4321e3",
                              "3.14159265358979", "2.5", "7e22", "123456789012345678", "0.000123"};
constexpr int kCount = sizeof kTexts / sizeof kTexts[0];
std::uint64_t first[kCount];

__attribute__((noinline)) std::uint64_t bitsOf(const char* text) {
  const double value = std::strtod(text, nullptr);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void prepare() {
  for (int i = 0; i < kCount; ++i) first[i] = bitsOf(kTexts[i]);
}

extern "C" EMSCRIPTEN_KEEPALIVE int readings(int n) {
  int wrong = 0;
  for (int i = 0; i < n; ++i) wrong += bitsOf(kTexts[i % kCount]) != first[i % kCount];
  return wrong;
}
