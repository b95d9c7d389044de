#pragma once
// Code page 437, the character set the programs write, and its Unicode equivalents.

#include <cstdint>
#include <optional>
#include <string>

namespace zo::platform::term {

// The Unicode character the PC shows for a code page 437 byte, including the glyphs of the
// control range (1-31 and 127). Byte 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t ch);

// The code page 437 byte for a Unicode character, if the PC has one (blank maps to 32).
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace zo::platform::term
