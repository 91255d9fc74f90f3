#include "runtime/core/portable_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace forms::portable {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Number>
Number readBack(const std::string& text) {
  if constexpr (sizeof(Number) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

// A decimal: digits (no leading zero unless it is "0") times ten to the exponent.
struct Decimal {
  std::string digits;
  int exponent = 0; // of the last digit
};

Decimal decimalOf(const std::string& scientific) { // "d.ddde±x" as printf's %e writes it
  Decimal decimal;
  const std::size_t e = scientific.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (isDigit(scientific[i])) decimal.digits += scientific[i];
  decimal.exponent = std::atoi(scientific.c_str() + e + 1) - static_cast<int>(decimal.digits.size() - 1);
  return decimal;
}

std::string asScientific(const Decimal& decimal) {
  std::string text = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
  const int exponent = decimal.exponent + static_cast<int>(decimal.digits.size()) - 1;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + buffer;
}

// A whole number is written with its exact digits, as printf's %.0f does, not the shortest ones
// padded with zeros.
template <class Number>
std::string asFixed(const Decimal& decimal, Number magnitude) {
  const int length = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= 0) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
    return buffer;
  }
  const int whole = length + decimal.exponent; // digits before the point
  if (whole > 0) return decimal.digits.substr(0, whole) + '.' + decimal.digits.substr(whole);
  return "0." + std::string(static_cast<std::size_t>(-whole), '0') + decimal.digits;
}

// The digits one unit of the last place up or down; "" when going down from a lone "1"-less zero.
std::string neighbour(std::string digits, bool up) {
  int i = static_cast<int>(digits.size()) - 1;
  if (up) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) return '1' + digits;
    ++digits[i];
  } else {
    while (i >= 0 && digits[i] == '0') digits[i--] = '9';
    if (i < 0) return "";
    --digits[i];
    if (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  }
  return digits;
}

// The shortest decimal that reads back to the value and, of those as short, the nearest: printf's
// correctly rounded digits at each length, or a neighbour of them where the value's rounding
// interval is lopsided (at a power of two) and holds only the neighbour.
template <class Number>
Decimal shortestDecimal(Number magnitude) {
  constexpr int kMostDigits = sizeof(Number) == sizeof(float) ? 9 : 17;
  const auto readsBack = [magnitude](const Decimal& decimal) {
    return !decimal.digits.empty() &&
           readBack<Number>(decimal.digits + 'e' + std::to_string(decimal.exponent)) == magnitude;
  };
  Decimal found;
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(magnitude));
    found = decimalOf(buffer);
    if (readsBack(found)) break;
    const Decimal up{neighbour(found.digits, true), found.exponent};
    const Decimal down{neighbour(found.digits, false), found.exponent};
    if (readsBack(up)) return up;
    if (readsBack(down)) return down;
  }
  // Trailing zeros belong to the exponent.
  while (found.digits.size() > 1 && found.digits.back() == '0') {
    found.digits.pop_back();
    ++found.exponent;
  }
  return found;
}

template <class Number>
std::string shortest(Number value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal decimal = shortestDecimal<Number>(std::fabs(value));
  const std::string fixed = asFixed(decimal, std::fabs(value));
  const std::string scientific = asScientific(decimal);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

} // namespace

std::string shortestText(float value) { return shortest(value); }

std::string shortestText(double value) { return shortest(value); }

std::optional<double> readDouble(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  bool nonzero = false;
  std::size_t mantissaDigits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) nonzero |= text[i] != '0';
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) nonzero |= text[i] != '0';
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    if (j > exponentStart) i = j; // a bare "e" is no exponent, and then is left over
  }
  if (i != text.size()) return std::nullopt;
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  if (std::isinf(value) || (value == 0 && nonzero)) return std::nullopt;
  return value;
}

} // namespace forms::portable
