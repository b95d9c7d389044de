// The symbol encoder shown one canvas after another encodes again only where the canvas
// changed: every result must be the cells a whole encode of the same canvas gives, for each
// style, colour mode and terminal size, as a marker line moves over a chart and its readout
// changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "sample_chart.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform {
namespace {

struct Case {
  int columns, rows;
  SymbolStyle style;
  SymbolColors colors;
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  return std::to_string(c.columns) + "x" + std::to_string(c.rows) +
         (c.style == SymbolStyle::Braille ? "_braille" : "_blocks") +
         (c.colors == SymbolColors::TrueColor ? "_truecolor" : "_ansi16");
}

// The first cell where two results differ, for the failure message.
std::string firstDifference(const std::vector<SymbolRow>& got, const std::vector<SymbolRow>& whole) {
  if (got.size() != whole.size())
    return "rows " + std::to_string(got.size()) + " against " + std::to_string(whole.size());
  for (std::size_t r = 0; r < got.size(); ++r) {
    if (got[r].size() != whole[r].size()) return "row " + std::to_string(r) + " has another length";
    for (std::size_t c = 0; c < got[r].size(); ++c) {
      if (!(got[r][c] == whole[r][c]))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + ": \"" + got[r][c].glyph + "\" " +
               std::to_string(got[r][c].foreground) + "/" + std::to_string(got[r][c].background) +
               " against \"" + whole[r][c].glyph + "\" " + std::to_string(whole[r][c].foreground) + "/" +
               std::to_string(whole[r][c].background);
    }
  }
  return "none";
}

class IncrementalSymbols : public ::testing::TestWithParam<Case> {
 protected:
  SymbolOptions options() const {
    const Case& c = GetParam();
    return {.columns = c.columns, .rows = c.rows, .colors = c.colors, .style = c.style};
  }
  // The encoder's result for `canvas` must be the whole encode's.
  void expectWhole(SymbolEncoder& encoder, const GraphicsCanvas& canvas, const std::string& step) {
    const std::vector<SymbolRow>& got = encoder.encode(canvas);
    const std::vector<SymbolRow> whole = encodeSymbols(canvas, options());
    EXPECT_TRUE(got == whole) << step << ": first difference at " << firstDifference(got, whole);
  }
};

// The marker line in the chart's colour 3 over the chart, as the chart program draws it: the
// chart under it comes back when it moves on. The readout row changes with it.
TEST_P(IncrementalSymbols, AMovingMarkerGivesTheWholeEncodesCells) {
  const GraphicsCanvas chart = testing::sampleChart();
  SymbolEncoder encoder(options());
  expectWhole(encoder, chart, "the chart");
  for (int x = 628, step = 0; x >= 2; x -= 17, ++step) {
    GraphicsCanvas canvas = chart;
    canvas.line(x, 30, x, 340, 3);
    char readout[32];
    std::snprintf(readout, sizeof readout, "%7.2f %5d", x * 1.37, 900 - step);
    canvas.text(2, 20 + step % 7, readout, 14);
    if (step % 5 == 0) canvas.text(25, 1, "INDICATOR", 15);
    expectWhole(encoder, canvas, "marker at x " + std::to_string(x));
  }
  expectWhole(encoder, chart, "the chart again");
}

// Text whose pixels stay the same can still change what is shown: a blank becomes another
// blank character, a label is written again in another colour over the same glyph's pixels.
TEST_P(IncrementalSymbols, TextChangesWithoutPixelChangesShow) {
  GraphicsCanvas canvas = testing::sampleChart();
  SymbolEncoder encoder(options());
  canvas.text(20, 40, "\xFF", 15);
  expectWhole(encoder, canvas, "a no-break space");
  canvas.text(20, 40, " ", 15);
  expectWhole(encoder, canvas, "a space in its place");
  canvas.text(24, 70, "X", 0);
  expectWhole(encoder, canvas, "a character drawn in black");
  canvas.text(24, 70, "X", 10);
  expectWhole(encoder, canvas, "the character in green");
}

// One pixel at a time, where cells meet (the last and first pixel of cells across and down, for
// this grid's cells) and between, each staying for the next: a change reaches no cell the
// encoder leaves alone.
TEST_P(IncrementalSymbols, SinglePixelsWhereCellsMeetGiveTheWholeEncodesCells) {
  const Case& c = GetParam();
  GraphicsCanvas canvas = testing::sampleChart();
  SymbolEncoder encoder(options());
  expectWhole(encoder, canvas, "the chart");
  std::uint32_t state = 12345;
  for (int step = 0; step < 40; ++step) {
    state = state * 1664525u + 1013904223u;
    const int column = static_cast<int>(state >> 8) % c.columns;
    const int row = static_cast<int>(state >> 20) % c.rows;
    // The first pixel of the cell, the one before it (the last of the cell before), or its middle.
    const int edge = step % 3;
    const int x = std::clamp(column * kCanvasWidth / c.columns - (edge == 1 ? 1 : 0) +
                                 (edge == 2 ? kCanvasWidth / c.columns / 2 : 0),
                             0, kCanvasWidth - 1);
    const int y = std::clamp(
        row * kCanvasHeight / c.rows - (edge == 1 ? 1 : 0) + (edge == 2 ? kCanvasHeight / c.rows / 2 : 0), 0,
        kCanvasHeight - 1);
    canvas.point(x, y, static_cast<int>(1 + (state >> 28) % 15));
    expectWhole(encoder, canvas, "a pixel at " + std::to_string(x) + "," + std::to_string(y));
  }
}

TEST_P(IncrementalSymbols, AnotherChartAndAForgottenOneGiveTheWholeEncodesCells) {
  SymbolEncoder encoder(options());
  expectWhole(encoder, testing::sampleChart(), "the chart");
  GraphicsCanvas other;
  other.rectangle(0, 0, 639, 349, 7);
  for (int x = 40; x < 600; x += 4) other.line(x, 300 - x / 3, x, 320 - x / 4, 12);
  other.text(1, 30, "ANOTHER CHART", 11);
  expectWhole(encoder, other, "another chart");
  expectWhole(encoder, GraphicsCanvas{}, "a cleared canvas");
  encoder.forget();
  expectWhole(encoder, testing::sampleChart(), "the chart, forgotten before");
}

// More dots than the canvas has pixels (a terminal over 320 columns or 87 rows): every dot
// shows the pixel it falls on, the canvas's corners in the grid's corners, and nothing from
// outside the canvas.
TEST(LargeBrailleGrid, TheCanvasCornersAreTheGridsCorners) {
  GraphicsCanvas canvas;
  canvas.point(0, 0, 14);
  canvas.point(kCanvasWidth - 1, kCanvasHeight - 1, 10);
  for (const auto& [columns, rows] : {std::pair{400, 100}, std::pair{330, 90}, std::pair{80, 120}}) {
    const auto cells = encodeSymbols(canvas, {.columns = columns, .rows = rows, .textAsCharacters = false});
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    EXPECT_EQ(cells.front().front().foreground, kPcPalette[14]) << size;
    EXPECT_NE(cells.front().front().glyph, " ") << size;
    EXPECT_EQ(cells.back().back().foreground, kPcPalette[10]) << size;
    EXPECT_NE(cells.back().back().glyph, " ") << size;
    int lit = 0;
    for (const SymbolRow& row : cells) {
      for (const SymbolCell& cell : row) lit += cell.glyph != " " ? 1 : 0;
    }
    EXPECT_EQ(lit, 2) << size << ": only the two pixels' cells";
  }
}

std::vector<Case> cases() {
  std::vector<Case> all;
  // The usual sizes and odd ones: fewer cells than the canvas has pixels and more (the block
  // style widens the canvas there).
  const std::pair<int, int> sizes[] = {{80, 24}, {80, 25},  {80, 30},  {80, 35},  {80, 43}, {80, 44},
                                       {81, 26}, {100, 30}, {132, 43}, {160, 50}, {203, 61}};
  for (const auto& [columns, rows] : sizes) {
    for (const SymbolStyle style : {SymbolStyle::Braille, SymbolStyle::Blocks}) {
      for (const SymbolColors colors : {SymbolColors::TrueColor, SymbolColors::Ansi16})
        all.push_back({columns, rows, style, colors});
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, IncrementalSymbols, ::testing::ValuesIn(cases()), nameOf);

}  // namespace
}  // namespace zo::platform
