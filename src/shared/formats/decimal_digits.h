#pragma once
// Exact decimal digits of a binary value, rounded in decimal with halves away from zero, the
// way a printed number is rounded. Internal to the number formatting.

#include <string>

namespace zo::detail {

// |value| rounded to `significant` digits: digits.size() == significant, and
// |value| ~= digits[0].digits[1...] x 10^exponent. value must be finite and non-zero.
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};
SignificantDigits roundToSignificant(float value, int significant);

// |value| rounded to `decimals` places: the whole part without leading zeros ("0" for none)
// and exactly `decimals` fraction digits. value must be finite.
struct FixedDigits {
  std::string whole;
  std::string fraction;
  bool isZero() const;
};
FixedDigits roundToDecimals(double value, int decimals);

}  // namespace zo::detail
