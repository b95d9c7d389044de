/*
 * Holds the PC's 16 colours as a fixed table and turns a PC colour number into SGR parameters for
 * the chosen mode: its RGB, a standard colour number or a 256-colour index. The mode is first read
 * from environment strings, then settled by chooseColors once it is known whether the terminal
 * answered the palette query. The functions keep no state, so the caller must send the palette
 * sequence itself when setPalette is true.
 */
#include "term/palette.h"

#include <cstdio>

namespace zo::platform::term {
namespace {

constexpr Rgb kPcPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The levels of the 256-colour palette's 6x6x6 cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

std::string rgbParameters(int pcColor) {
  const Rgb c = pcColorRgb(pcColor);
  return std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

// Squared distance, enough for comparing; at most 3 * 255 * 255 = 195075.
int distance(const Rgb& a, const Rgb& b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

// The check for an empty `b` keeps a variable that is set but empty from matching the omitted
// second name.
bool named(const char* value, std::string_view a, std::string_view b = {}) {
  if (value == nullptr) return false;
  const std::string_view text = value;
  return text == a || (!b.empty() && text == b);
}

}  // namespace

Rgb pcColorRgb(int pcColor) { return kPcPalette[pcColor & 15]; }

// Bit 8 is dropped, so callers add brightness themselves: PC 6 and PC 14 both give 3.
int ansiColorOf(int pcColor) {
  // BIOS bits are blue 1, green 2, red 4; ANSI bits are red 1, green 2, blue 4.
  return ((pcColor & 1) << 2) | (pcColor & 2) | ((pcColor & 4) >> 2);
}

bool isBright(int pcColor) { return (pcColor & 8) != 0; }

// The swap of the red and blue bits is its own inverse.
int pcColorOfAnsi(int ansi16) { return ansiColorOf(ansi16 & 7) | (ansi16 & 8); }

// Needs an index of 16-255, since a lower one would index the cube levels negatively. 130 is cube
// 114, levels 3, 1, 0, so {175, 95, 0}.
Rgb rgbOf256(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

int nearest256(int pcColor) {
  const Rgb wanted = pcColorRgb(pcColor);
  int best = 16;
  for (int index = 16; index < 256; ++index) {
    // Strictly less, so the lower index wins a tie.
    if (distance(rgbOf256(index), wanted) < distance(rgbOf256(best), wanted)) best = index;
  }
  return best;
}

std::string sgrForeground(int pcColor, ColorMode mode) {
  if (mode == ColorMode::TrueColor) return "38;2;" + rgbParameters(pcColor);
  if (mode == ColorMode::Indexed256) return "38;5;" + std::to_string(nearest256(pcColor));
  // PC 9 is bright blue: 90 + 4 gives "94".
  return std::to_string((isBright(pcColor) ? 90 : 30) + ansiColorOf(pcColor));
}

std::string sgrBackground(int pcColor, ColorMode mode) {
  if (mode == ColorMode::TrueColor) return "48;2;" + rgbParameters(pcColor);
  if (mode == ColorMode::Indexed256) return "48;5;" + std::to_string(nearest256(pcColor));
  return std::to_string((isBright(pcColor) ? 100 : 40) + ansiColorOf(pcColor));
}

ColorMode colorModeFromEnvironment(const char* zoColors, const char* colorTerm, const char* term) {
  // An unknown value here matches nothing and falls through to the other variables.
  if (named(zoColors, "24bit", "truecolor")) return ColorMode::TrueColor;
  if (named(zoColors, "256")) return ColorMode::Indexed256;
  if (named(zoColors, "16")) return ColorMode::Ansi16;
  if (named(colorTerm, "truecolor", "24bit")) return ColorMode::TrueColor;
  if (term != nullptr && std::string_view(term).find("256color") != std::string_view::npos)
    return ColorMode::Indexed256;
  return ColorMode::Ansi16;
}

bool isPaletteAnswer(std::string_view report) { return report.rfind("]4;3;", 0) == 0; }

std::string pcPaletteSequence() {
  std::string out;
  for (int ansi = 0; ansi < 16; ++ansi) {
    // Entry 1 gets PC colour 4, the red that sgrForeground selects as 31.
    const Rgb c = pcColorRgb(pcColorOfAnsi(ansi));
    char entry[40];
    std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", ansi, c.r, c.g, c.b);
    out += entry;
  }
  return out;
}

ColorChoice chooseColors(ColorMode fromEnvironment, const char* zoColors, bool paletteAnswered) {
  // The mode alone cannot tell a 256 asked for by name, which is kept, from one TERM implied,
  // which gives way to the set palette.
  const bool otherModeNamed = named(zoColors, "24bit", "truecolor") || named(zoColors, "256");
  if (fromEnvironment == ColorMode::TrueColor || otherModeNamed || !paletteAnswered)
    return {fromEnvironment, false};
  return {ColorMode::Ansi16, true};
}

}  // namespace zo::platform::term
