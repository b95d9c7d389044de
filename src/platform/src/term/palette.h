#pragma once
// The PC's 16 colours as the terminal is told them: 24-bit RGB, or the terminal's 16 standard
// colours (whose order differs from the BIOS order: BIOS 1 is blue, ANSI 1 is red).

#include <string>

namespace zo::platform::term {

enum class ColorMode { TrueColor, Ansi16 };

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb pcColorRgb(int pcColor);  // 0-15
// The ANSI colour number 0-7 and whether it is the bright variant.
int ansiColorOf(int pcColor);
bool isBright(int pcColor);

// The SGR parameters that select `pcColor` as foreground or background, e.g. "38;2;0;0;170" or "94".
std::string sgrForeground(int pcColor, ColorMode mode);
std::string sgrBackground(int pcColor, ColorMode mode);

// ZO201_COLORS=24bit|16 if set, else COLORTERM=truecolor|24bit, else the 16 standard colours.
ColorMode colorModeFromEnvironment(const char* zoColors, const char* colorTerm);

}  // namespace zo::platform::term
