// Number <-> text conversions of the forms runtime. Locale-independent: the decimal separator is a
// comma on output, and a comma or a point on input.

#include "runtime/forms_runtime.h"
#include "runtime/core/portable_numbers.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace forms {
namespace {

// The standard library's floating-point <charconv> where it has one (libstdc++ does), else the
// portable texts, which are the same.
#if defined(__cpp_lib_to_chars)
template <class Number>
std::string pointText(Number value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}

std::optional<double> readPointText(std::string_view digits) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}
#else
template <class Number>
std::string pointText(Number value) {
  return portable::shortestText(value);
}

std::optional<double> readPointText(std::string_view digits) { return portable::readDouble(digits); }
#endif

template <class Number>
std::string shortestText(Number value) {
  std::string text = pointText(value);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string IntegerToText(std::int16_t value) { return std::to_string(value); }

std::string SingleToText(float value) { return shortestText(value); }

std::string DoubleToText(double value) { return shortestText(value); }

std::string ValueToPaddedText(std::int16_t value) {
  return value < 0 ? std::to_string(value) : ' ' + std::to_string(value);
}

std::optional<double> TextToDouble(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt; // one sign only
  }
  if (text.empty()) return std::nullopt;
  // from_chars would also take "inf" and "nan"; a number starts with a sign, a digit or a separator.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == ',' || first == '.')) return std::nullopt;

  // from_chars reads only the point; a comma is copied over as one. Short texts stay on the stack.
  std::array<char, 96> small{};
  std::string large;
  char* digits = small.data();
  if (text.size() > small.size()) {
    large.resize(text.size());
    digits = large.data();
  }
  for (std::size_t i = 0; i < text.size(); ++i) digits[i] = text[i] == ',' ? '.' : text[i];

  const std::optional<double> value = readPointText(std::string_view(digits, text.size()));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

} // namespace forms
