#pragma once
// The PC's 16 colours as the terminal is told them: 24-bit RGB; the terminal's 16 standard
// colours (whose order differs from the BIOS order: BIOS 1 is blue, ANSI 1 is red), with the
// terminal's palette set to the PC's colours for the run where it lets itself be asked and set;
// or the nearest of the 256-colour palette's fixed colours.

#include <optional>
#include <string>
#include <string_view>

namespace zo::platform::term {

enum class ColorMode { TrueColor, Ansi16, Indexed256 };

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb pcColorRgb(int pcColor);  // 0-15
// The ANSI colour number 0-7 and whether it is the bright variant.
int ansiColorOf(int pcColor);
bool isBright(int pcColor);
// The PC colour shown by the terminal's colour number 0-15 (the inverse of the two above).
int pcColorOfAnsi(int ansi16);
// The nearest to the PC colour among the 256-colour palette's colour cube and grey ramp
// (16-255, which terminals do not change, unlike 0-15).
int nearest256(int pcColor);
// The colour a number 16-255 of the 256-colour palette stands for.
Rgb rgbOf256(int index);

// The SGR parameters that select `pcColor` as foreground or background, e.g. "38;2;0;0;170",
// "94" or "38;5;130".
std::string sgrForeground(int pcColor, ColorMode mode);
std::string sgrBackground(int pcColor, ColorMode mode);

// ZO201_COLORS=24bit|256|16 if set, else COLORTERM=truecolor|24bit, else 256 colours where
// TERM says so (xterm-256color, tmux-256color), else the 16 standard colours.
ColorMode colorModeFromEnvironment(const char* zoColors, const char* colorTerm, const char* term = nullptr);

// Asks the terminal for one of its 16 colours (OSC 4); a terminal that answers lets its
// palette be set.
inline constexpr std::string_view kPaletteQuery = "\x1b]4;3;?\x1b\\";
// Whether a report (the text after ESC) is the answer to kPaletteQuery: "]4;3;rgb:cdcd/cdcd/0000".
bool isPaletteAnswer(std::string_view report);
// Sets the terminal's colours 0-15 to the PC's, each where the PC colour it shows belongs.
std::string pcPaletteSequence();
// Gives the terminal its own 16 colours back (OSC 104).
inline constexpr std::string_view kPaletteResetSequence = "\x1b]104\x1b\\";

// The mode to draw in once the terminal has answered (or not): the 16 colours with the PC's
// palette set where the palette may be set, unless 24-bit colour (ZO201_COLORS or COLORTERM)
// or 256 colours (ZO201_COLORS) were asked for; else the environment's mode.
struct ColorChoice {
  ColorMode mode;
  bool setPalette;
};
ColorChoice chooseColors(ColorMode fromEnvironment, const char* zoColors, bool paletteAnswered);

}  // namespace zo::platform::term
