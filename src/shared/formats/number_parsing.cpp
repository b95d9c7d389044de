// Text to number: the decimal number a text begins with.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "zo/shared/numbers.h"

namespace zo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest number at the start of text: [sign] digits [. digits] [E|D [sign] digits],
// with at least one digit before the exponent. Returns its length and its text in the form
// strtod reads ("D" becomes "E"); length 0 when the text does not begin with a number.
std::size_t scanNumber(std::string_view text, std::string& normalized) {
  std::size_t i = 0;
  normalized.clear();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) normalized += text[i++];
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) normalized += text[i++], ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    normalized += text[i++];
    while (i < text.size() && isDigit(text[i])) normalized += text[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "E";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t digitsStart = j;
    while (j < text.size() && isDigit(text[j])) exponent += text[j++];
    if (j > digitsStart) {
      normalized += exponent;
      i = j;
    }
  }
  return i;
}

std::size_t skipBlanks(std::string_view text, std::size_t from) {
  while (from < text.size() && isBlank(text[from])) ++from;
  return from;
}

}  // namespace

double textToNumber(std::string_view text) {
  std::string normalized;
  if (scanNumber(text.substr(skipBlanks(text, 0)), normalized) == 0) return 0;
  return std::strtod(normalized.c_str(), nullptr);
}

bool isNumber(std::string_view text) {
  const std::size_t start = skipBlanks(text, 0);
  std::string normalized;
  const std::size_t length = scanNumber(text.substr(start), normalized);
  return length > 0 && skipBlanks(text, start + length) == text.size();
}

bool fitsSingle(double value) {
  // Above the largest float by half a step or more rounds to an infinity; the step between
  // the two largest floats is 2^104.
  const double overflow = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  if (!(std::fabs(value) < overflow)) return false;
  return value == 0 || static_cast<float>(value) != 0;
}

}  // namespace zo
