#include "decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zo::detail {
namespace {

std::string printed(const char* format, int precision, double value) {
  const int length = std::snprintf(nullptr, 0, format, precision, value);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), format, precision, value);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Adds one unit in the last place of a string of decimal digits; returns true on a carry out
// of the first digit (the digits are then all zeros).
bool incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

SignificantDigits roundToSignificant(float value, int significant) {
  // A float's exact decimal expansion has at most 113 significant digits, so this text is
  // exact and the rounding below sees true halves.
  const std::string text = printed("%.*e", 120, std::fabs(static_cast<double>(value)));
  const std::size_t e = text.find('e');
  std::string all = text.substr(0, 1) + text.substr(2, e - 2);
  SignificantDigits result;
  result.exponent = std::atoi(text.c_str() + e + 1);
  const auto keep = static_cast<std::size_t>(significant);
  result.digits = all.substr(0, keep);
  if (all[keep] >= '5' && incrementDigits(result.digits)) {
    result.digits.insert(result.digits.begin(), '1');
    result.digits.pop_back();
    ++result.exponent;
  }
  return result;
}

bool FixedDigits::isZero() const {
  return whole.find_first_not_of('0') == std::string::npos &&
         fraction.find_first_not_of('0') == std::string::npos;
}

FixedDigits roundToDecimals(double value, int decimals) {
  // Twenty-five spare places make the half-way test exact for every value short of one that
  // lies within 1e-25 of a half without being one.
  const std::string text = printed("%.*f", decimals + 25, std::fabs(value));
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  const auto places = static_cast<std::size_t>(decimals);
  std::string fraction = text.substr(point + 1, places);
  std::string digits = whole + fraction;
  if (text[point + 1 + places] >= '5' && incrementDigits(digits)) digits.insert(digits.begin(), '1');
  FixedDigits result;
  result.whole = digits.substr(0, digits.size() - places);
  result.fraction = digits.substr(digits.size() - places);
  const std::size_t firstNonZero = result.whole.find_first_not_of('0');
  result.whole = firstNonZero == std::string::npos ? "0" : result.whole.substr(firstNonZero);
  return result;
}

}  // namespace zo::detail
