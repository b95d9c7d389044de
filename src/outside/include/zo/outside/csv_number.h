#pragma once
// The numbers of CSV rows: a plain decimal ("1244.44", "1900") the quick way, anything else
// through std::from_chars. Both give the same single-precision number, correctly rounded.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace zo::brx {

struct CsvNumber {
  float value = 0;
  const char* end = nullptr;  // where the number stopped, as std::from_chars says it
  std::errc error{};
};

CsvNumber readCsvNumber(std::string_view text);

// Digits whose whole number and power of ten are both exact in single precision: then one
// division, itself correctly rounded, gives the correctly rounded quotient.
inline constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 24;
inline constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline constexpr std::size_t kMostFractionDigits = 10;
inline constexpr std::size_t kMostDigits = 18;  // no overflow of the 64-bit sum on the way

// The number `digits` x 10^-fractionDigits (of `count` digits in all) when both of its parts
// are exact in single precision, correctly rounded as std::from_chars gives it; false when not.
// (Here, so that the row reader's loop has it inline.)
inline bool exactDecimal(std::uint64_t digits, std::size_t count, std::size_t fractionDigits, float& value) {
  if (count > kMostDigits || digits > kLargestExactInteger || fractionDigits > kMostFractionDigits)
    return false;
  value = static_cast<float>(digits) / kPowersOfTen[fractionDigits];
  return true;
}

}  // namespace zo::brx
