// Free format: the shortest form with at most seven significant digits.

#include <charconv>
#include <cmath>
#include <string>

#include "decimal_digits.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

constexpr int kSignificantDigits = 7;

// `used` counts the digits left once trailing zeros are dropped, so 1.5e10 gives "1.5E+10"; a
// single digit gets no point and the exponent has at least two digits, as in "1E+07".
std::string exponentForm(const detail::SignificantDigits& rounded, std::size_t used) {
  std::string text = rounded.digits.substr(0, 1);
  if (used > 1) text += "." + rounded.digits.substr(1, used - 1);
  const int exponent = rounded.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "E-" : "E+";
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

// The digits of |value| without any sign.
std::string unsignedFreeForm(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return "Inf";
  // Zero must return here: roundToSignificant needs a finite, non-zero value, and the digit search
  // below relies on a non-zero leading digit.
  if (value == 0) return "0";
  const detail::SignificantDigits rounded = detail::roundToSignificant(value, kSignificantDigits);
  const std::size_t used = rounded.digits.find_last_not_of('0') + 1;
  // The exponent is the one after rounding, so a carry to the next power of ten also decides the
  // form.
  const int exponent = rounded.exponent;
  if (exponent >= kSignificantDigits) return exponentForm(rounded, used);
  if (exponent >= 0) {
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    // Zeros dropped from `used` are put back when they hold whole places: 1200 has two used digits
    // and four whole ones, giving "12" and "00".
    if (used <= wholeDigits) return rounded.digits.substr(0, used) + std::string(wholeDigits - used, '0');
    return rounded.digits.substr(0, wholeDigits) + "." +
           rounded.digits.substr(wholeDigits, used - wholeDigits);
  }
  const auto leadingZeros = static_cast<std::size_t>(-exponent - 1);
  // Zeros after the point count towards the seven places: 0.05 needs two and prints ".05", while
  // 0.01234567 would need eight and prints "1.234567E-02".
  if (leadingZeros + used > static_cast<std::size_t>(kSignificantDigits)) return exponentForm(rounded, used);
  return "." + std::string(leadingZeros, '0') + rounded.digits.substr(0, used);
}

std::string signedFreeForm(float value, const char* signWhenNotNegative) {
  // Negative zero and NaN may carry a sign bit, yet neither shows a minus.
  const bool negative = std::signbit(value) && value != 0 && !std::isnan(value);
  return (negative ? "-" : signWhenNotNegative) + unsignedFreeForm(value);
}

}  // namespace

std::string freeFormatItem(float value) { return signedFreeForm(value, " ") + " "; }
std::string freeFormatText(float value) { return signedFreeForm(value, " "); }
std::string freeFormatSettings(float value) { return signedFreeForm(value, ""); }

std::string shortestRoundTrip(float value) {
  char buffer[64];
  // to_chars writes no terminating null, so result.ptr marks the end; 64 bytes hold any finite
  // float in fixed form.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace zo
