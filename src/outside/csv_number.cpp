/*
 * Reads a number from CSV text, trying exactDecimal on plain digits first and leaving everything
 * else to std::from_chars.
 */
#include "zo/outside/csv_number.h"

#include <charconv>
#include <cstdint>

namespace zo::brx {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CsvNumber readCsvNumber(std::string_view text) {
  // For "12.50" digits becomes 1250, count 4 and fractionDigits 2.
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
  // Forms such as ".5", "5." or "1e3" are not plain; wholeDigits also keeps back() from being
  // called on empty text.
  const bool plain = i == text.size() && wholeDigits && (fractionDigits > 0 || text.back() != '.');
  CsvNumber number;
  if (plain && exactDecimal(digits, count, fractionDigits, number.value)) {
    number.end = text.data() + text.size();
    return number;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.value);
  // This may lie before the end of the text, as for "12x", so the caller has to compare it.
  number.end = end;
  number.error = error;
  return number;
}

}  // namespace zo::brx
