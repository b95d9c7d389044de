/*
 * Turns a typed line into floats, refusing the whole line if any item is malformed or the count is
 * wrong. The line is split at commas, and each non-blank item is checked character by character
 * while a copy is built for strtof. That check, not strtof, decides what is accepted, so
 * hexadecimal, "inf" and "nan" are refused.
 */
#include "console/number_list.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zo::platform {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<float> parseTypedNumber(std::string_view item) {
  const std::string_view text = trimmed(item);
  std::string normal;  // the same number in the form strtof reads
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
  int digits = 0;
  bool point = false;
  // Accepts "5." and ".5". A second point stops the loop, and the length check below then refuses
  // the item.
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    normal += text[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // strtof does not read D as an exponent mark, so "1.5D+2" becomes "1.5E+2" and gives 150.
    normal += 'E';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    int exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) normal += text[i];
    // Without this, strtof would read "2E" as 2 and ignore the rest.
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over refuses the item, such as "12x" or the inner blank in "1 2".
  if (i != text.size()) return std::nullopt;
  const float value = std::strtof(normal.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;  // too large for single precision
  return value;
}

std::optional<std::vector<float>> parseNumberList(std::string_view line, int count) {
  // Enter alone answers every number with 0, as a blank item between commas answers one.
  if (trimmed(line).empty()) return std::vector<float>(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
  std::vector<float> numbers;
  for (;;) {
    // With no comma left, substr takes the rest of the line. "1,,3" gives 1, 0, 3, and "1," gives
    // 1, 0.
    const std::size_t comma = line.find(',');
    const std::string_view item = line.substr(0, comma);
    const std::optional<float> number =
        trimmed(item).empty() ? std::optional<float>(0.0f) : parseTypedNumber(item);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  // The loop adds at least one number, so a count of 0 is met only by a blank line.
  if (static_cast<int>(numbers.size()) != count) return std::nullopt;
  return numbers;
}

}  // namespace zo::platform
