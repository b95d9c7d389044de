// The PC's colours in each colour mode a terminal may have, the PC palette set in a terminal
// that lets it be set, and the cursor style asked of the terminal at start and given back.

#include "term/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "term/cursor_style.h"
#include "term/terminal_guard.h"

namespace zo::platform::term {
namespace {

// The pair most easily confused: 14 is 6 + 8, the bright form of brown, and brown takes the place
// where terminals usually have a dark yellow.
constexpr int kBrown = 6;
constexpr int kYellow = 14;

// The palette entries a sequence of OSC 4 settings gives: index -> colour.
std::map<int, Rgb> paletteSetBy(const std::string& bytes) {
  std::map<int, Rgb> entries;
  std::size_t at = 0;
  while ((at = bytes.find("\x1b]4;", at)) != std::string::npos) {
    int index = 0;
    unsigned r = 0, g = 0, b = 0;
    // Only an entry with all four values counts. %2x reads two hex digits and then needs the
    // slash, so a four-digit channel such as "cdcd/" stops the scan and the entry is skipped. An
    // index set twice keeps its last colour.
    if (std::sscanf(bytes.c_str() + at, "\x1b]4;%d;rgb:%2x/%2x/%2x", &index, &r, &g, &b) == 4)
      entries[index] = Rgb{static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
    // Steps past the start of this match; otherwise find would return the same position for ever.
    ++at;
  }
  return entries;
}

// The colour a terminal shows for a foreground SGR in each mode: 24-bit as written, a number of
// the 256-colour palette as its fixed colour, one of the 16 as the palette the run set.
Rgb shownForeground(const std::string& sgr, const std::map<int, Rgb>& palette) {
  int r = 0, g = 0, b = 0, n = 0;
  // Both long forms must be tried before std::stoi, which would read just the 38 of "38;5;130" and
  // take it for one of the 16 colours.
  if (std::sscanf(sgr.c_str(), "38;2;%d;%d;%d", &r, &g, &b) == 3) return {r, g, b};
  if (std::sscanf(sgr.c_str(), "38;5;%d", &n) == 1) return rgbOf256(n);
  n = std::stoi(sgr);
  // 33 gives entry 3 and 93 gives entry 11. A number with no entry in the palette makes at()
  // throw, which fails the test.
  return palette.at(n >= 90 ? n - 90 + 8 : n - 30);
}

// The square of the distance, with no root taken, so limits have to be squared as well.
int distance(const Rgb& a, const Rgb& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

TEST(Palette, BrownAndYellowStayApartInEveryMode) {
  // Only the 16-colour mode looks colours up here; the other two modes carry or fix their own.
  const std::map<int, Rgb> pcPalette = paletteSetBy(pcPaletteSequence());
  ASSERT_EQ(pcPalette.size(), 16u);
  for (const ColorMode mode : {ColorMode::TrueColor, ColorMode::Indexed256, ColorMode::Ansi16}) {
    const Rgb brown = shownForeground(sgrForeground(kBrown, mode), pcPalette);
    const Rgb yellow = shownForeground(sgrForeground(kYellow, mode), pcPalette);
    // Each shows nearer its own PC colour than the other's, and far from it.
    EXPECT_LT(distance(brown, pcColorRgb(kBrown)), distance(brown, pcColorRgb(kYellow))) << int(mode);
    EXPECT_LT(distance(yellow, pcColorRgb(kYellow)), distance(yellow, pcColorRgb(kBrown))) << int(mode);
    // In 24-bit colour, brown (170,85,0) and yellow (255,255,85) give 85² + 170² + 85² = 43350,
    // well above the limit of 22500.
    EXPECT_GT(distance(brown, yellow), 150 * 150) << int(mode);
    EXPECT_NE(sgrBackground(kBrown, mode), sgrBackground(kYellow, mode)) << int(mode);
  }
}

TEST(Palette, ThePcPaletteSetsEveryTerminalColourToThePcColourItShows) {
  const std::map<int, Rgb> palette = paletteSetBy(pcPaletteSequence());
  ASSERT_EQ(palette.size(), 16u);
  for (int pc = 0; pc < 16; ++pc) {
    // Terminals number the eight hues in another order than the PC, with the bright ones 8 higher:
    // PC 6 is entry 3 and PC 14 is entry 11.
    const int ansi = ansiColorOf(pc) + (isBright(pc) ? 8 : 0);
    EXPECT_EQ(palette.at(ansi), pcColorRgb(pc)) << pc;
    // The way back must give the same PC colour, which also proves that no two PC colours share an
    // entry.
    EXPECT_EQ(pcColorOfAnsi(ansi), pc);
  }
  EXPECT_EQ(palette.at(3), (Rgb{0xAA, 0x55, 0x00}));  // where terminals have a dark yellow
  // OSC 104 without an index resets the whole palette, so the colours set need not be listed.
  EXPECT_EQ(std::string(kPaletteResetSequence), "\x1b]104\x1b\\");
}

TEST(Palette, The256ColourModeTakesTheNearestFixedColour) {
  // All expected indices are 16 or higher, because entries 0 to 15 differ between terminals and
  // can be changed, while the colour cube and the greys are fixed.
  const struct {
    int pc, index;
  } cases[] = {{0, 16},  {1, 19}, {2, 34},  {3, 37},  {4, 124},  {5, 127},  {6, 130},  {7, 248},
               {8, 240}, {9, 63}, {10, 83}, {11, 87}, {12, 203}, {13, 207}, {14, 227}, {15, 231}};
  for (const auto& c : cases) {
    EXPECT_EQ(nearest256(c.pc), c.index) << c.pc;
    EXPECT_EQ(sgrForeground(c.pc, ColorMode::Indexed256), "38;5;" + std::to_string(c.index));
    EXPECT_EQ(sgrBackground(c.pc, ColorMode::Indexed256), "48;5;" + std::to_string(c.index));
  }
  // In the cube, 130 = 16 + 36·3 + 6·1 + 0, and the levels 3, 1, 0 stand for 175, 95, 0.
  EXPECT_EQ(rgbOf256(130), (Rgb{175, 95, 0}));
  // The grey ramp starts at 232 with 8 and rises by 10: 8 + 10·16 = 168.
  EXPECT_EQ(rgbOf256(248), (Rgb{168, 168, 168}));
}

TEST(Palette, TheEnvironmentChoosesTheMode) {
  // A null pointer stands for an unset variable. The first setting outranks the second and that
  // outranks the third; an unknown word such as "rainbow" is passed over as if unset.
  const struct {
    const char *zoColors, *colorTerm, *term;
    ColorMode mode;
  } cases[] = {
      {nullptr, nullptr, nullptr, ColorMode::Ansi16},
      {nullptr, nullptr, "xterm", ColorMode::Ansi16},
      {nullptr, nullptr, "xterm-256color", ColorMode::Indexed256},
      {nullptr, nullptr, "tmux-256color", ColorMode::Indexed256},
      {nullptr, "truecolor", "xterm-256color", ColorMode::TrueColor},
      {nullptr, "24bit", nullptr, ColorMode::TrueColor},
      {"16", "truecolor", "xterm-256color", ColorMode::Ansi16},
      {"256", nullptr, "xterm", ColorMode::Indexed256},
      {"24bit", nullptr, "xterm", ColorMode::TrueColor},
      {"truecolor", nullptr, nullptr, ColorMode::TrueColor},
      {"rainbow", nullptr, "xterm-256color", ColorMode::Indexed256},
  };
  for (const auto& c : cases) {
    // The dashes replace null pointers, which must not be streamed as C strings.
    EXPECT_EQ(colorModeFromEnvironment(c.zoColors, c.colorTerm, c.term), c.mode)
        << (c.zoColors ? c.zoColors : "-") << " " << (c.colorTerm ? c.colorTerm : "-") << " "
        << (c.term ? c.term : "-");
  }
}

TEST(Palette, ThePaletteIsSetWhereTheTerminalAnswersAndNoOtherModeWasAskedFor) {
  const struct {
    ColorMode fromEnvironment;
    const char* zoColors;
    bool answered;
    ColorMode mode;
    bool setPalette;
  } cases[] = {
      {ColorMode::Ansi16, nullptr, true, ColorMode::Ansi16, true},
      {ColorMode::Indexed256, nullptr, true, ColorMode::Ansi16,
       true},  // TERM's 256 colours: the palette first
      {ColorMode::Ansi16, "16", true, ColorMode::Ansi16, true},
      {ColorMode::Ansi16, nullptr, false, ColorMode::Ansi16, false},
      {ColorMode::Indexed256, nullptr, false, ColorMode::Indexed256, false},
      {ColorMode::Indexed256, "256", true, ColorMode::Indexed256, false},
      {ColorMode::TrueColor, nullptr, true, ColorMode::TrueColor, false},  // COLORTERM
      {ColorMode::TrueColor, "24bit", true, ColorMode::TrueColor, false},
  };
  for (const auto& c : cases) {
    // The palette is set only together with the 16-colour mode, whose numbers then show exact PC
    // colours. An answer moves a 256-colour choice taken from TERM to that mode, but not one asked
    // for with "256".
    const ColorChoice choice = chooseColors(c.fromEnvironment, c.zoColors, c.answered);
    EXPECT_EQ(choice.mode, c.mode) << int(c.fromEnvironment) << (c.zoColors ? c.zoColors : "-") << c.answered;
    EXPECT_EQ(choice.setPalette, c.setPalette)
        << int(c.fromEnvironment) << (c.zoColors ? c.zoColors : "-") << c.answered;
  }
  // The reports come without their leading ESC, as takeReports gives them. Two or four digits and
  // either terminator are accepted; the number after the bracket must be 4, so the answer about
  // colour 11 fails.
  EXPECT_TRUE(isPaletteAnswer("]4;3;rgb:cdcd/cdcd/0000\x1b\\"));
  EXPECT_TRUE(isPaletteAnswer("]4;3;rgb:cd/cd/00\a"));
  EXPECT_FALSE(isPaletteAnswer("]11;rgb:0000/0000/0000\a"));
  EXPECT_FALSE(isPaletteAnswer("[?62;4c"));
}

TEST(CursorStyle, TheAnswerToTheQueryGivesTheStyle) {
  // The digit before "$r" may be 0 or 1, the style must lie in 0 to 6, and " q" must follow it.
  // Style 0 is a real answer, so a missing one needs nullopt rather than a number.
  const struct {
    const char* report;
    std::optional<int> style;
  } cases[] = {
      {"P1$r2 q\x1b\\", 2},
      {"P1$r1 q\x1b\\", 1},
      {"P0$r4 q\x1b\\", 4},  // older xterms say 0 for valid
      {"P1$r6 q\a", 6},
      {"P1$r0 q\x1b\\", 0},
      {"P1$r q\x1b\\", std::nullopt},
      {"P0$r\x1b\\", std::nullopt},
      {"P1$r7 q\x1b\\", std::nullopt},
      {"P1$r2 m\x1b\\", std::nullopt},
      {"[?62;4c", std::nullopt},
      {"P2$r2 q\x1b\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cursorStyleOf(c.report), c.style) << c.report;
  EXPECT_EQ(cursorStyleSequence(2), "\x1b[2 q");
  EXPECT_EQ(std::string(kCursorStyleQuery), "\x1bP$q q\x1b\\");
}

TEST(TerminalGuard, WhatTheBackendLearnedIsGivenBackWithTheRestOfTheTerminal) {
  // The guard's state belongs to the whole process, so this is read first as the base for
  // comparison, and the empty strings at the end put it back for later tests.
  const std::string plain = guard::restoreSequence();
  EXPECT_EQ(plain.find(" q"), std::string::npos);  // no cursor style of its own
  guard::setGiveBack(cursorStyleSequence(2) + std::string(kPaletteResetSequence), pcPaletteSequence());
  // The first argument is appended unchanged after the usual restore bytes; the second, the
  // palette setting, does not appear in them.
  EXPECT_EQ(guard::restoreSequence(), plain + "\x1b[2 q\x1b]104\x1b\\");
  guard::setGiveBack("", "");
  EXPECT_EQ(guard::restoreSequence(), plain);
}

}  // namespace
}  // namespace zo::platform::term
