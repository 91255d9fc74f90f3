// libFuzzer target for the number/text conversions of the forms runtime: any bytes as text for
// TextToDouble, and the same bytes as numbers for the writers, whose every text must read back to
// the value written. Built alone, without the toolkit: scripts/fuzz.

#include "runtime/forms_runtime.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A written text: only digits, a comma, signs and an exponent, and it reads back to the value.
void writtenReadsBack(const std::string& text, double value) {
  for (const char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '+' || c == 'e' || c == ' '))
      fail("a writer wrote an unexpected character", text);
  const auto read = forms::TextToDouble(text);
  if (!read) fail("a written text does not read back", text);
  if (!sameBits(*read, value)) fail("a written text reads back to another value", text);
}

template <class Number>
Number numberFrom(const std::uint8_t* data, std::size_t size) {
  Number number{};
  std::memcpy(&number, data, std::min(size, sizeof number));
  return number;
}

// Reading: a finite number or nothing, and a number read writes back to itself. Reading raises no
// floating-point error flag, which the arithmetic after it in a handler would take for its own.
void readsSafely(std::string_view text) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const auto read = forms::TextToDouble(text);
  if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW))
    fail("TextToDouble raised a floating-point error flag", std::string(text));
  if (read) {
    if (!std::isfinite(*read)) fail("TextToDouble read a number that is not finite", std::string(text));
    writtenReadsBack(forms::DoubleToText(*read), *read);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readsSafely(text);
  // The same bytes spelt with the characters of numbers only, so that most inputs come close to
  // one (the reading itself is in the uninstrumented standard library and guides the fuzzer little).
  std::string numeric(size, ' ');
  for (std::size_t i = 0; i < size; ++i) numeric[i] = "0123456789,.-+eE "[data[i] % 17];
  readsSafely(numeric);

  // Writing: the bytes taken as each writer's number.
  const auto asDouble = numberFrom<double>(data, size);
  if (std::isfinite(asDouble)) writtenReadsBack(forms::DoubleToText(asDouble), asDouble);
  else if (forms::TextToDouble(forms::DoubleToText(asDouble))) fail("a non-finite text was read", forms::DoubleToText(asDouble));

  const auto asSingle = numberFrom<float>(data, size);
  if (std::isfinite(asSingle)) {
    const std::string written = forms::SingleToText(asSingle);
    const auto read = forms::TextToDouble(written);
    if (!read) fail("SingleToText wrote a text that does not read back", written);
    const float single = static_cast<float>(*read);
    if (std::memcmp(&single, &asSingle, sizeof single) != 0) fail("SingleToText's text reads back to another single", written);
  }

  const auto asInteger = numberFrom<std::int16_t>(data, size);
  writtenReadsBack(forms::IntegerToText(asInteger), asInteger);
  writtenReadsBack(forms::ValueToPaddedText(asInteger), asInteger);
  return 0;
}
