#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sample_chart.h"
#include "zo/platform/canvas_encoders.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"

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

}  // namespace
}  // namespace zo::platform
