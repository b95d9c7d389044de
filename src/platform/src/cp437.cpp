#include "zo/platform/cp437.h"

#include <algorithm>
#include <utility>

namespace zo::platform {
namespace {

// Characters that look like a code page 437 glyph but are not its canonical equivalent.
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {0x03B2, 225},  // Greek beta, for the sharp s
    {0x03BC, 230},  // Greek mu, for the micro sign
    {0x2126, 234},  // ohm sign
    {0x2211, 228},  // n-ary summation
    {0x220A, 238},  // small element of
    {0x2205, 237},  // empty set
};

}  // namespace

char32_t cp437ToUnicode(std::uint8_t ch) { return ch == 0 ? U' ' : kCp437ToUnicode[ch]; }

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  const auto* found = std::find(kCp437ToUnicode.begin() + 1, kCp437ToUnicode.end(), codePoint);
  if (found != kCp437ToUnicode.end()) return static_cast<std::uint8_t>(found - kCp437ToUnicode.begin());
  for (const auto& [lookAlike, ch] : kLookAlikes) {
    if (lookAlike == codePoint) return ch;
  }
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendCp437AsUtf8(std::string& out, std::uint8_t ch) { appendUtf8(out, cp437ToUnicode(ch)); }

}  // namespace zo::platform
