#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sample_chart.h"
#include "zo/platform/canvas_encoders.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::platform {
namespace {

TEST(SymbolEncoder, GivesOneResetTerminatedLinePerRow) {
  for (const SymbolColors colors : {SymbolColors::k16, SymbolColors::kTruecolor}) {
    const auto lines = encodeSymbols(testing::sampleChart(), {.colors = colors});
    ASSERT_EQ(lines.size(), 25u);
    for (const auto& line : lines) {
      EXPECT_GT(line.size(), 80u);  // at least a character per cell plus colours
      EXPECT_TRUE(line.ends_with("\x1b[0m"));
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
  }
}

TEST(SymbolEncoder, OtherCellGeometryGivesThatManyRows) {
  EXPECT_EQ(encodeSymbols(testing::sampleChart(), {.columns = 40, .rows = 12}).size(), 12u);
}

TEST(SymbolEncoder, TextCellsShowTheirCharacters) {
  const auto truecolor = encodeSymbols(testing::sampleChart(), {.colors = SymbolColors::kTruecolor});
  EXPECT_NE(truecolor[0].find("38;2;255;255;255"), std::string::npos);
  EXPECT_NE(truecolor[0].find("OEX"), std::string::npos);
  EXPECT_NE(truecolor[0].find("RSI"), std::string::npos);
  EXPECT_NE(truecolor[0].find("<ESC> TO EXIT"), std::string::npos);
  EXPECT_NE(truecolor[3].find("512.5"), std::string::npos);

  const auto indexed = encodeSymbols(testing::sampleChart(), {.colors = SymbolColors::k16});
  EXPECT_EQ(indexed[0].find("38;2"), std::string::npos);
  EXPECT_NE(indexed[0].find("OEX"), std::string::npos);
  EXPECT_NE(indexed[3].find("94"), std::string::npos);  // light blue labels: bright blue, SGR 94

  const auto blocksOnly = encodeSymbols(testing::sampleChart(), {.textAsCharacters = false});
  EXPECT_EQ(blocksOnly[0].find("OEX"), std::string::npos);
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
  for (const SymbolColors colors : {SymbolColors::k16, SymbolColors::kTruecolor}) {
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
  EXPECT_NE(encodeSymbols(canvas, {.colors = SymbolColors::k16})[0].find('E'), std::string::npos);
}

TEST(SymbolEncoder, BlankCanvasIsBlank) {
  const auto lines = encodeSymbols(GraphicsCanvas{}, {.colors = SymbolColors::k16});
  ASSERT_EQ(lines.size(), 25u);
  for (const auto& line : lines) {
    std::string visible;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\x1b') {
        while (i < line.size() && line[i] != 'm') ++i;
      } else {
        visible += line[i];
      }
    }
    EXPECT_EQ(visible, std::string(80, ' '));
  }
}

}  // namespace
}  // namespace zo::platform
