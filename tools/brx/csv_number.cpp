#include "csv_number.h"

#include <charconv>
#include <cstdint>

namespace zo::brx {
namespace {

// Digits whose whole number and power of ten are both exact in single precision: then one
// division, itself correctly rounded, gives the correctly rounded quotient.
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 24;
constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::size_t kMostFractionDigits = 10;
constexpr std::size_t kMostDigits = 18;  // no overflow of the 64-bit sum on the way

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool exactDecimal(std::uint64_t digits, std::size_t count, std::size_t fractionDigits, float& value) {
  if (count > kMostDigits || digits > kLargestExactInteger || fractionDigits > kMostFractionDigits)
    return false;
  value = static_cast<float>(digits) / kPowersOfTen[fractionDigits];
  return true;
}

CsvNumber readCsvNumber(std::string_view text) {
  // "1244.44" gives digits 124444, count 7 and fractionDigits 2, hence 124444 / 100. A very long
  // run of digits may wrap this sum, but exactDecimal refuses it by its count.
  std::uint64_t digits = 0;
  std::size_t count = 0, fractionDigits = 0;
  std::size_t i = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++count)
    digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
  const bool wholeDigits = count > 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && isDigit(text[i]); ++i, ++count, ++fractionDigits)
      digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // Empty text fails on wholeDigits before back() is reached; "1." and ".5" go to the general
  // reader.
  const bool plain = i == text.size() && wholeDigits && (fractionDigits > 0 || text.back() != '.');
  CsvNumber number;
  if (plain && exactDecimal(digits, count, fractionDigits, number.value)) {
    number.end = text.data() + text.size();
    return number;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.value);
  number.end = end;
  number.error = error;
  return number;
}

}  // namespace zo::brx
