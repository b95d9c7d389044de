#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sample_chart.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform {

// Readable cells in failure messages.
void PrintTo(const SymbolCell& cell, std::ostream* out) {
  *out << "{\"" << cell.glyph << "\" " << std::hex << cell.foreground << " on " << cell.background << std::dec
       << "}";
}

namespace {

// The number of UTF-8 characters in `text` (0 when it is not well-formed UTF-8).
std::size_t utf8Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    i += length;
  }
  return count;
}

// The characters of a row, in order.
std::string textOf(const SymbolRow& row) {
  std::string text;
  for (const SymbolCell& cell : row) text += cell.glyph;
  return text;
}

// The cells of the first occurrence of `text` in a row of single-byte glyphs from column 0.
SymbolRow cellsShowing(const SymbolRow& row, std::string_view text) {
  for (std::size_t start = 0; start + text.size() <= row.size(); ++start) {
    bool found = true;
    for (std::size_t k = 0; k < text.size() && found; ++k) found = row[start + k].glyph == text.substr(k, 1);
    if (found)
      return SymbolRow(row.begin() + static_cast<std::ptrdiff_t>(start),
                       row.begin() + static_cast<std::ptrdiff_t>(start + text.size()));
  }
  return {};
}

TEST(SymbolEncoder, GivesARowOfOneCharacterCellsPerTerminalRow) {
  for (const SymbolColors colors : {SymbolColors::Ansi16, SymbolColors::TrueColor}) {
    const auto rows = encodeSymbols(testing::sampleChart(), {.colors = colors});
    ASSERT_EQ(rows.size(), 25u);
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), 80u);
      for (const SymbolCell& cell : row) {
        EXPECT_EQ(utf8Characters(cell.glyph), 1u) << "\"" << cell.glyph << "\"";
        EXPECT_GE(static_cast<unsigned char>(cell.glyph[0]), 0x20u) << "a control character";
        const std::uint32_t limit = colors == SymbolColors::Ansi16 ? 15u : 0xFFFFFFu;
        EXPECT_LE(cell.foreground, limit);
        EXPECT_LE(cell.background, limit);
      }
    }
  }
}

TEST(SymbolEncoder, OtherCellGeometryGivesThatManyRowsAndColumns) {
  const auto rows = encodeSymbols(testing::sampleChart(), {.columns = 40, .rows = 12});
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 40u);
}

TEST(SymbolEncoder, TextCellsShowTheirCharacters) {
  const auto truecolor = encodeSymbols(testing::sampleChart(), {.colors = SymbolColors::TrueColor});
  EXPECT_NE(textOf(truecolor[0]).find("OEX"), std::string::npos);
  EXPECT_NE(textOf(truecolor[0]).find("RSI"), std::string::npos);
  EXPECT_NE(textOf(truecolor[0]).find("<ESC> TO EXIT"), std::string::npos);
  EXPECT_NE(textOf(truecolor[3]).find("512.5"), std::string::npos);
  for (const SymbolCell& cell : cellsShowing(truecolor[0], "OEX")) {
    EXPECT_EQ(cell.foreground, 0xFFFFFFu);  // white text on black
    EXPECT_EQ(cell.background, 0x000000u);
  }
  EXPECT_EQ(cellsShowing(truecolor[0], "OEX").size(), 3u);

  const auto indexed = encodeSymbols(testing::sampleChart(), {.colors = SymbolColors::Ansi16});
  EXPECT_NE(textOf(indexed[0]).find("OEX"), std::string::npos);
  const SymbolRow labels = cellsShowing(indexed[3], "512.5");
  ASSERT_EQ(labels.size(), 5u);
  for (const SymbolCell& cell : labels) {
    EXPECT_EQ(cell.foreground, 12u);  // light blue labels: the terminal's bright blue
    EXPECT_EQ(cell.background, 0u);
  }

  const auto blocksOnly = encodeSymbols(testing::sampleChart(), {.textAsCharacters = false});
  EXPECT_EQ(textOf(blocksOnly[0]).find("OEX"), std::string::npos);
}

// xterm's own 80 x 24 uses the block style: the text rows stay characters there too, each on
// the terminal row about its middle (as the braille style places them), so the readout can be read.
TEST(SymbolEncoder, BlockTextAtTwentyFourRowsShowsItsCharactersOnTheRowAboutTheirMiddle) {
  const SymbolOptions options{.rows = 24, .style = SymbolStyle::Blocks};
  const auto cells = encodeSymbols(testing::sampleChart(), options);
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_NE(textOf(cells[0]).find("OEX"), std::string::npos) << textOf(cells[0]);
  EXPECT_NE(textOf(cells[0]).find("<ESC> TO EXIT"), std::string::npos);
  EXPECT_EQ(cellsShowing(cells[0], "OEX").size(), 3u);
  EXPECT_NE(textOf(cells[3]).find("512.5"), std::string::npos) << textOf(cells[3]);  // text row 4
  // The same canvas again through one encoder gives the same cells.
  SymbolEncoder encoder(options);
  encoder.encode(testing::sampleChart());
  EXPECT_NE(textOf(encoder.encode(testing::sampleChart())[0]).find("OEX"), std::string::npos);
}

// A larger terminal (120 x 40) in the block style shows the text as characters too, placed as the
// braille style places them, and its pixels are not drawn as blocks beside the characters.
TEST(SymbolEncoder, BlockTextInALargerTerminalIsCharactersWithNoBlocksOfItsOwnPixels) {
  GraphicsCanvas canvas;
  canvas.text(20, 2, "3 DAY", 15);
  const SymbolOptions options{
      .columns = 120, .rows = 40, .colors = SymbolColors::TrueColor, .style = SymbolStyle::Blocks};
  const auto cells = encodeSymbols(canvas, options);
  ASSERT_EQ(cells.size(), 40u);
  int shownOn = -1;
  for (int row = 0; row < 40; ++row) {
    if (textOf(cells[static_cast<std::size_t>(row)]).find("3 DAY") != std::string::npos) shownOn = row;
  }
  ASSERT_GE(shownOn, 0) << "the text is not shown as characters";
  // Text row 20 covers canvas rows 266-279: terminal rows 30 and 31 of 40.
  EXPECT_TRUE(shownOn == 30 || shownOn == 31) << shownOn;
  for (int row = 29; row <= 32; ++row) {
    for (const SymbolCell& cell : cells[static_cast<std::size_t>(row)]) {
      const bool character = cell.glyph.size() == 1 && cell.glyph != " ";
      EXPECT_TRUE(character || (cell.glyph == " " && cell.background == 0u))
          << "row " << row << ": a block of the text's pixels, \"" << cell.glyph << "\"";
    }
  }
  // The same through one encoder, and again after the text is gone.
  SymbolEncoder encoder(options);
  EXPECT_EQ(encoder.encode(canvas), cells);
  GraphicsCanvas blank;
  for (const SymbolRow& row : encoder.encode(blank)) EXPECT_EQ(textOf(row), std::string(120, ' '));
}

// Each PC colour as the cell's colours: its RGB, or the terminal colour of the same look (the PC
// counts blue as 1, the terminal red).
struct TextColorCase {
  std::uint8_t pcColor;
  int terminalColor;
};

class SymbolEncoderTextColor : public ::testing::TestWithParam<TextColorCase> {};

TEST_P(SymbolEncoderTextColor, IsThePcColourOnBlack) {
  GraphicsCanvas canvas;
  canvas.text(2, 10, "A", GetParam().pcColor);
  const SymbolCell truecolor = encodeSymbols(canvas, {.colors = SymbolColors::TrueColor})[1][9];
  EXPECT_EQ(truecolor.glyph, "A");
  EXPECT_EQ(truecolor.foreground, kPcPalette[GetParam().pcColor]);
  EXPECT_EQ(truecolor.background, 0u);
  const SymbolCell indexed = encodeSymbols(canvas, {.colors = SymbolColors::Ansi16})[1][9];
  EXPECT_EQ(indexed.glyph, "A");
  EXPECT_EQ(indexed.foreground, static_cast<std::uint32_t>(GetParam().terminalColor));
  EXPECT_EQ(indexed.background, 0u);
}

INSTANTIATE_TEST_SUITE_P(Colours, SymbolEncoderTextColor,
                         ::testing::Values(TextColorCase{1, 4}, TextColorCase{4, 1}, TextColorCase{6, 3},
                                           TextColorCase{7, 7}, TextColorCase{9, 12}, TextColorCase{10, 10},
                                           TextColorCase{14, 11}, TextColorCase{15, 15}));

// Characters outside ASCII show their Unicode equivalents; byte 0 shows as a blank, never as a
// byte the terminal would skip.
TEST(SymbolEncoder, TextCellsShowTheUnicodeEquivalentOfTheirCharacter) {
  GraphicsCanvas canvas;
  canvas.text(5, 1, std::string_view("\x01\xdb\xb3\0", 4), 15);
  const SymbolRow row =
      encodeSymbols(canvas, {.colors = SymbolColors::Ansi16})[4];  // a copy: the grid is a temporary
  EXPECT_EQ(row[0].glyph, "\u263A");
  EXPECT_EQ(row[1].glyph, "\u2588");
  EXPECT_EQ(row[2].glyph, "\u2502");
  EXPECT_EQ(row[3].glyph, " ");
}

// A cell that text left blank shows what was drawn over it since, as a cell without text
// does: a blank character would hide it (the chart's top line after a message on its row was
// cleared with blanks).
struct BlankCellCase {
  const char* name;
  unsigned char blank;
};

class SymbolEncoderBlankCell : public ::testing::TestWithParam<BlankCellCase> {};

TEST_P(SymbolEncoderBlankCell, ShowsThePixelsDrawnOverIt) {
  for (const SymbolColors colors : {SymbolColors::Ansi16, SymbolColors::TrueColor}) {
    GraphicsCanvas withText;
    const char blank = static_cast<char>(GetParam().blank);
    withText.text(1, 5, std::string_view(&blank, 1), 15);
    withText.line(0, 0, kCanvasWidth - 1, 0, 7);  // the chart's top line, 8 pixels of the cell
    GraphicsCanvas pixelsOnly;
    pixelsOnly.line(0, 0, kCanvasWidth - 1, 0, 7);
    EXPECT_EQ(encodeSymbols(withText, {.colors = colors})[0],
              encodeSymbols(pixelsOnly, {.colors = colors})[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Blanks, SymbolEncoderBlankCell,
                         ::testing::Values(BlankCellCase{"space", ' '}, BlankCellCase{"nul", 0},
                                           BlankCellCase{"nonbreaking_space", 0xFF}),
                         [](const ::testing::TestParamInfo<BlankCellCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

TEST(SymbolEncoder, CharacterWithALineThroughItStillShowsTheCharacter) {
  GraphicsCanvas canvas;
  canvas.text(1, 5, "E", 15);
  canvas.line(0, 0, kCanvasWidth - 1, 0, 7);
  EXPECT_EQ(encodeSymbols(canvas, {.colors = SymbolColors::Ansi16})[0][4].glyph, "E");
}

TEST(SymbolEncoder, BlankCanvasIsBlank) {
  for (const SymbolColors colors : {SymbolColors::Ansi16, SymbolColors::TrueColor}) {
    const auto rows = encodeSymbols(GraphicsCanvas{}, {.colors = colors});
    ASSERT_EQ(rows.size(), 25u);
    for (const auto& row : rows) {
      EXPECT_EQ(textOf(row), std::string(80, ' '));
      for (const SymbolCell& cell : row) EXPECT_EQ(cell.background, 0u) << "black, as the canvas";
    }
  }
}

// The braille dots of a cell (bit set = dot lit), 0 for a cell that is not braille.
unsigned brailleBits(const SymbolCell& cell) {
  if (cell.glyph.size() != 3 || static_cast<unsigned char>(cell.glyph[0]) != 0xE2) return 0;
  const unsigned cp = (static_cast<unsigned char>(cell.glyph[0]) & 0x0Fu) << 12 |
                      (static_cast<unsigned char>(cell.glyph[1]) & 0x3Fu) << 6 |
                      (static_cast<unsigned char>(cell.glyph[2]) & 0x3Fu);
  return cp >= 0x2800 && cp <= 0x28FF ? cp - 0x2800 : 0;
}

// Whether dot column `dot` (two a cell) of a row of cells has any dot lit.
bool dotColumnLit(const SymbolRow& row, int dot) {
  const unsigned bits = brailleBits(row[static_cast<std::size_t>(dot / 2)]);
  return (bits & (dot % 2 == 0 ? 0x47u : 0xB8u)) != 0;
}

// A blue area (cells 10-49 across, rows 5-14) with a yellow one-pixel line down through it at
// x 200, the left dot column of cell 25.
GraphicsCanvas filledAreaWithALine() {
  GraphicsCanvas canvas;
  for (int y = 70; y < 210; ++y) canvas.line(80, y, 399, y, 1);
  canvas.line(200, 70, 200, 209, 14);
  return canvas;
}

// A cell that one colour fills is all eight dots in that colour on black, as the dots around it
// are drawn, never a solid block among them.
TEST(SymbolEncoder, AFilledAreaIsAllItsDotsInItsColourAndALineThroughItIsDotsOverIt) {
  for (const SymbolColors colors : {SymbolColors::Ansi16, SymbolColors::TrueColor}) {
    const bool rgb = colors == SymbolColors::TrueColor;
    const std::uint32_t blue = rgb ? kPcPalette[1] : 4u, yellow = rgb ? kPcPalette[14] : 11u;
    const auto rows = encodeSymbols(filledAreaWithALine(), {.colors = colors});
    for (int row = 5; row <= 14; ++row) {
      for (const int column : {10, 30, 49}) {
        const SymbolCell& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        EXPECT_EQ(brailleBits(cell), 0xFFu) << row << "," << column;
        EXPECT_EQ(cell.foreground, blue) << row << "," << column;
        EXPECT_EQ(cell.background, 0u) << row << "," << column;
      }
      const SymbolCell& line = rows[static_cast<std::size_t>(row)][25];
      EXPECT_EQ(brailleBits(line), 0x47u) << "the left dot column, row " << row;
      EXPECT_EQ(line.foreground, yellow);
      EXPECT_EQ(line.background, blue) << "the line is drawn over the area's colour";
    }
    EXPECT_EQ(rows[20][30].glyph, " ");
    EXPECT_EQ(rows[20][30].background, 0u) << "black outside the area";
  }
}

TEST(SymbolEncoder, TheBlockStyleUsesNoBrailleAndShowsTheAreaInItsColour) {
  const auto rows =
      encodeSymbols(filledAreaWithALine(), {.colors = SymbolColors::TrueColor, .style = SymbolStyle::Blocks});
  ASSERT_EQ(rows.size(), 25u);
  int blue = 0;
  for (const auto& row : rows) {
    for (const SymbolCell& cell : row) {
      EXPECT_EQ(brailleBits(cell), 0u) << cell.glyph;
      EXPECT_NE(cell.glyph.substr(0, 2), "\xE2\xA0") << "the empty braille pattern";
      blue += cell.background == kPcPalette[1] || cell.foreground == kPcPalette[1];
    }
  }
  EXPECT_GE(blue, 400) << "the area's 400 cells in blue";
}

// A terminal of 16 colours has the PC's 16: each of them, filling its cells, is its own terminal
// colour (black, red, green, yellow, blue, magenta, cyan, white, then the bright ones), in both
// styles, however many other colours the picture holds.
TEST(SymbolEncoder, InSixteenColoursEachPcColourIsTheTerminalsOwn) {
  constexpr std::uint32_t kTerminalOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  GraphicsCanvas canvas;
  for (int color = 0; color < 16; ++color) {
    for (int x = color * 40; x < color * 40 + 40; ++x) canvas.line(x, 0, x, 139, color);
  }
  for (const SymbolStyle style : {SymbolStyle::Braille, SymbolStyle::Blocks}) {
    const auto rows = encodeSymbols(canvas, {.colors = SymbolColors::Ansi16, .style = style});
    for (int color = 0; color < 16; ++color) {
      const SymbolCell& cell = rows[4][static_cast<std::size_t>(color * 5 + 2)];
      const std::uint32_t shown = cell.glyph == " " ? cell.background : cell.foreground;
      EXPECT_EQ(shown, kTerminalOfPc[color])
          << "PC colour " << color << (style == SymbolStyle::Blocks ? ", blocks" : ", braille");
    }
  }
}

TEST(SymbolEncoder, AOnePixelLineStaysAThinLineInItsOwnColour) {
  for (const SymbolColors colors : {SymbolColors::Ansi16, SymbolColors::TrueColor}) {
    GraphicsCanvas canvas;
    canvas.line(100, 40, 100, 300, 9);  // light blue, one pixel wide
    canvas.line(40, 200, 600, 200, 8);  // a dark grey grid line across it
    const auto rows = encodeSymbols(canvas, {.colors = colors});
    const std::uint32_t blue = colors == SymbolColors::TrueColor ? kPcPalette[9] : 12u;
    for (int row = 3; row <= 20; ++row) {
      const SymbolCell& cell = rows[static_cast<std::size_t>(row)][12];  // x 96-103
      // One column of dots, the right one (x 100 is in the cell's right half, 100-103).
      EXPECT_EQ(brailleBits(cell) & 0x47u, 0u) << row;
      EXPECT_NE(brailleBits(cell) & 0xB8u, 0u) << row;
      EXPECT_EQ(cell.foreground, blue) << "the line lost its colour on row " << row;
      EXPECT_EQ(cell.background, 0u);
    }
    // The grid line is a row of dots in its own colour away from the blue line.
    const SymbolCell& grid = rows[14][40];
    EXPECT_NE(brailleBits(grid), 0u);
    EXPECT_EQ(grid.foreground, colors == SymbolColors::TrueColor ? kPcPalette[8] : 8u);
  }
}

TEST(SymbolEncoder, TheIndicatorLineKeepsItsColourOverItsWhitePoints) {
  GraphicsCanvas canvas;
  for (int k = 1; k < 200; ++k) {
    const int x = 3 * k + 1, y = 250 + (k % 20) - 10, previous = 250 + ((k - 1) % 20) - 10;
    canvas.line(x, previous, x, y, 9);
    canvas.point(x + 1, y, 15);
  }
  const auto rows = encodeSymbols(canvas, {.colors = SymbolColors::TrueColor});
  int blue = 0, white = 0;
  for (const auto& row : rows) {
    for (const SymbolCell& cell : row) {
      blue += cell.foreground == kPcPalette[9] && brailleBits(cell) != 0;
      white += cell.foreground == kPcPalette[15] && brailleBits(cell) != 0;
    }
  }
  EXPECT_GT(blue, 60);
  EXPECT_EQ(white, 0);
}

TEST(SymbolEncoder, EveryOneOf210BarsIsItsOwnColumnOfDotsWhereTheTerminalIsWideEnough) {
  GraphicsCanvas canvas;
  for (int k = 1; k <= 210; ++k) canvas.line(3 * k + 1, 100, 3 * k + 1, 160, 15);
  for (const int columns : {240, 320}) {
    const auto rows = encodeSymbols(canvas, {.columns = columns, .rows = 40});
    const SymbolRow& row = rows[15];  // y 131-140
    int runs = 0;
    for (int dot = 0; dot < 2 * columns; ++dot)
      runs += dotColumnLit(row, dot) && (dot == 0 || !dotColumnLit(row, dot - 1));
    EXPECT_EQ(runs, 210) << columns << " columns";
  }
}

TEST(SymbolEncoder, InALargerTerminalTextStandsInProportionWithItsCharactersSideBySide) {
  GraphicsCanvas canvas;
  canvas.text(1, 1, "OEX", 15);
  canvas.text(13, 41, "512.5", 9);
  canvas.line(0, 20, 639, 20, 7);
  const auto rows = encodeSymbols(canvas, {.columns = 160, .rows = 50});
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(textOf(rows[1]).substr(0, 3), "OEX");
  const SymbolRow& labelRow = rows[25];
  EXPECT_EQ(
      labelRow[80].glyph + labelRow[81].glyph + labelRow[82].glyph + labelRow[83].glyph + labelRow[84].glyph,
      "512.5");
  // Beside the characters, the text's own pixels leave no dots.
  EXPECT_EQ(labelRow[85].glyph, " ");
  EXPECT_EQ(rows[1][3].glyph, " ");
}

}  // namespace
}  // namespace zo::platform
