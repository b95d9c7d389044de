/*
 * Turns a PC colour number into the SGR parameters that select it, either as 24-bit RGB from a
 * table or as one of the 16 standard codes, and picks between the two from two environment values.
 */
#include "term/palette.h"

#include <string_view>

namespace zo::platform::term {
namespace {

constexpr Rgb kPcPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

std::string rgbParameters(int pcColor) {
  const Rgb c = pcColorRgb(pcColor);
  return std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

}  // namespace

// The mask keeps the index within the table for any int: 17 reads entry 1.
Rgb pcColorRgb(int pcColor) { return kPcPalette[pcColor & 15]; }

// Swaps bits 0 and 2 and drops the bright bit, so 1 and 9 both give 4, and 6 gives 3.
int ansiColorOf(int pcColor) {
  // BIOS bits are blue 1, green 2, red 4; ANSI bits are red 1, green 2, blue 4.
  return ((pcColor & 1) << 2) | (pcColor & 2) | ((pcColor & 4) >> 2);
}

bool isBright(int pcColor) { return (pcColor & 8) != 0; }

std::string sgrForeground(int pcColor, ColorMode mode) {
  if (mode == ColorMode::TrueColor) return "38;2;" + rgbParameters(pcColor);
  // Colour 9 is bright with ANSI number 4, giving "94"; colour 1 gives "34".
  return std::to_string((isBright(pcColor) ? 90 : 30) + ansiColorOf(pcColor));
}

std::string sgrBackground(int pcColor, ColorMode mode) {
  if (mode == ColorMode::TrueColor) return "48;2;" + rgbParameters(pcColor);
  return std::to_string((isBright(pcColor) ? 100 : 40) + ansiColorOf(pcColor));
}

ColorMode colorModeFromEnvironment(const char* zoColors, const char* colorTerm) {
  // A recognised zoColors value wins over colorTerm; an unrecognised one falls through to it.
  if (zoColors != nullptr) {
    const std::string_view setting = zoColors;
    if (setting == "24bit" || setting == "truecolor") return ColorMode::TrueColor;
    if (setting == "16") return ColorMode::Ansi16;
  }
  if (colorTerm != nullptr) {
    const std::string_view hint = colorTerm;
    if (hint == "truecolor" || hint == "24bit") return ColorMode::TrueColor;
  }
  return ColorMode::Ansi16;
}

}  // namespace zo::platform::term
