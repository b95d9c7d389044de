// The chart drawing against an independent drawing of the same chart, every indicator in
// every zoom, and the geometry that matters at the edges.

#include "zo/chart/chart_drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "draw_fixtures.h"
#include "reference_drawing.h"
#include "zo/chart/chart_screen.h"
#include "zo/shared/numbers.h"

namespace zo::chart::testing {
namespace {

// Draws charts on an in-memory canvas and checks them in two ways. The parameterised suite picks
// each indicator in each zoom from the breadth bars and compares the canvas, the row of each
// column and the full first screen with a reference drawing. The geometry and text tests mostly
// use a hand-made chart with simple numbers, so that single pixels can be worked out by hand:
// column k stands at x = 3 x zoom x k + 1, and rows come from the price and value ranges.
struct DrawCase {
  char key;
  int zoom;
  std::optional<double> periods;
  int priceAverage = 30;
  float obOsFraction = 0.6f;
};

// GoogleTest needs unique names of letters, digits and underscores. Only settings that differ from
// the defaults are added, and the fraction, having a decimal point, appears just as _obos. Two
// cases that differ in nothing but the fraction would therefore clash.
std::string caseName(const ::testing::TestParamInfo<DrawCase>& info) {
  std::string name = std::string(1, info.param.key) + "_zoom" + std::to_string(info.param.zoom);
  if (info.param.periods) name += "_periods" + std::to_string(static_cast<int>(*info.param.periods));
  if (info.param.priceAverage != 30) name += "_average" + std::to_string(info.param.priceAverage);
  if (info.param.obOsFraction != 0.6f) name += "_obos";
  return name;
}

std::vector<DrawCase> everyIndicatorInEveryZoom() {
  std::vector<DrawCase> cases;
  for (const IndicatorInfo& indicator : indicatorTable()) {
    // No period given, so each chart is drawn with what the menu offers.
    for (int zoom = 1; zoom <= 3; ++zoom) cases.push_back({indicator.key, zoom, std::nullopt});
  }
  // Volume bars from a zero base, short and long periods, a price average shorter than the
  // hidden bars, and another overbought fraction.
  for (int zoom = 1; zoom <= 3; ++zoom) cases.push_back({'D', zoom, 1.0});
  cases.push_back({'I', 1, 14.0});
  cases.push_back({'A', 1, 3.0});
  cases.push_back({'K', 1, 40.0});
  cases.push_back({'V', 1, 9.0});
  cases.push_back({'B', 1, std::nullopt, 5});
  cases.push_back({'P', 1, std::nullopt, 30, 0.25f});
  cases.push_back({'H', 3, std::nullopt, 2, 0.9f});
  return cases;
}

class DrawingMatchesReference : public ::testing::TestWithParam<DrawCase> {
 protected:
  // The bars are the same for every case, so they are loaded once for the suite and freed after
  // its last test. Tests must not change them.
  static void SetUpTestSuite() { bars_ = new BarWindow(breadthBars(breadthRecordCount())); }
  static void TearDownTestSuite() { delete bars_; }
  static BarWindow* bars_;
};
BarWindow* DrawingMatchesReference::bars_ = nullptr;

TEST_P(DrawingMatchesReference, PixelForPixel) {
  const DrawCase& c = GetParam();
  ChartSettings settings;
  settings.priceAverage = static_cast<std::int16_t>(c.priceAverage);
  settings.obOsFraction = c.obOsFraction;
  const PickedChart picked = pickChart(*bars_, settings, c.key, c.zoom, c.periods);
  // The reference is told the resolved periods and the menu's text, so a difference means drawing
  // and not picking.
  const ReferenceView view{c.zoom, picked.menu.periods, picked.menu.paramText, c.priceAverage,
                           c.obOsFraction};

  platform::GraphicsCanvas canvas;
  const DrawnChart drawn = drawChart(canvas, picked.computed, chartViewFrom(picked.menu, settings, "OEX"));
  const ReferenceResult expected = referenceChart(picked.computed, view);
  EXPECT_EQ(describeDifferences(canvas, expected.screen), "");
  // Columns count from 1, and a higher zoom draws fewer of them: 210, 105 and 70. These rows are
  // compared besides the pixels because callers receive them as part of the result.
  for (int k = 1; k <= drawnBarsFor(static_cast<std::int16_t>(c.zoom)); ++k) {
    ASSERT_EQ(drawn.valueYByColumn[static_cast<std::size_t>(k)], expected.valueY[static_cast<std::size_t>(k)])
        << k;
    ASSERT_EQ(drawn.closeYByColumn[static_cast<std::size_t>(k)], expected.closeY[static_cast<std::size_t>(k)])
        << k;
  }

  // The whole first screen: with the marker line at the right end and the first readout.
  platform::GraphicsCanvas screen;
  MarkerState marker;
  // A copy, since picked is const and the screen routine is handed a counter of its own.
  std::int16_t chartsSinceZoom = picked.menu.chartsSinceZoom;
  const std::int64_t endRecord = breadthRecordCount();
  const ReadoutSource source{*bars_, picked.computed, firstRecordOf(endRecord), settings.oexDowFactor};
  drawChartScreen(screen, marker, chartsSinceZoom, picked.computed,
                  chartViewFrom(picked.menu, settings, "OEX"), source);
  const ReferenceResult expectedScreen =
      referenceChartScreen(*bars_, picked.computed, view, firstRecordOf(endRecord), settings.oexDowFactor);
  EXPECT_EQ(describeDifferences(screen, expectedScreen.screen), "");
}

INSTANTIATE_TEST_SUITE_P(Charts, DrawingMatchesReference, ::testing::ValuesIn(everyIndicatorInEveryZoom()),
                         caseName);

// A hand-made chart with known numbers: highs 100 ... 106, lows 5 below, closes 2 below.
ComputedChart handMadeChart(char key) {
  ComputedChart chart;
  chart.indicator = findIndicator(key);
  chart.indicatorLabel = std::string(chart.indicator->label);
  // b % 7 runs through 0 ... 6, so bar 6 has high 106 and bar 7 falls back to 100. Values rise by
  // one a bar, which makes a bar's value its own number, and the signal is half of that.
  for (int b = 1; b <= kBarCount; ++b) {
    const auto i = static_cast<std::size_t>(b - 1);
    chart.highSeries[i] = 100.0f + static_cast<float>(b % 7);
    chart.lowSeries[i] = chart.highSeries[i] - 5.0f;
    chart.closeSeries[i] = chart.highSeries[i] - 2.0f;
    chart.priceAvgSeries[i] = 101.0f;
    chart.valueSeries[i] = static_cast<float>(b);
    chart.signalSeries[i] = static_cast<float>(b) / 2.0f;
  }
  // The price range spans the highs alone, so lows down to 95 lie below its minimum. Likewise the
  // values of bars 1 ... 19 lie below 20. Tests that need other limits set them before drawing.
  chart.priceRange = {100.0f, 106.0f};
  chart.valueRange = {20.0f, 210.0f};
  return chart;
}

// The smallest and largest x (at least minX) where a pixel of the colour lies between the rows.
std::pair<int, int> columnsOf(const platform::GraphicsCanvas& canvas, int color, int top, int bottom,
                              int minX = 40) {
  // Stays -1, -1 when the colour is not found. The default minX of 40 skips the label cells on the
  // left, where the same colours are used for text.
  int first = -1, last = -1;
  for (int x = minX; x < platform::kCanvasWidth; ++x) {
    for (int y = top; y <= bottom; ++y) {
      if (canvas.pixel(x, y) != color) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return {first, last};
}

ChartView viewFor(int zoom, std::int16_t periods = 0) {
  ChartView view;
  view.zoomMode = static_cast<std::int16_t>(zoom);
  // Has to follow from the zoom; a first bar that belongs to another zoom would move the hidden
  // part of the chart.
  view.firstBarShown = firstBarShownFor(view.zoomMode);
  view.periods = periods;
  return view;
}

TEST(ChartGeometry, ZoomOneSpansFromX40ToTheCloseAt632WithTheMarkerAt630) {
  const ComputedChart chart = handMadeChart('B');
  const BarWindow bars{};
  platform::GraphicsCanvas canvas;
  MarkerState marker;
  std::int16_t charts = 0;
  drawChartScreen(canvas, marker, charts, chart, viewFor(1), ReadoutSource{bars, chart, 1, 8.5f});
  // Bar 13 stands at 3 x 13 + 1 = 40 and bar 210 at 631, with its close one pixel further right at
  // 632.
  EXPECT_EQ(columnsOf(canvas, 15, 32, 172), std::make_pair(40, 632));
  // Drawn bar 13 is the first price bar: its line from the low to the high.
  const DrawnChart drawn = drawChart(canvas, chart, viewFor(1));
  EXPECT_EQ(canvas.pixel(40, drawn.scale.priceY(chart.highSeries[12])), 15);
  EXPECT_EQ(canvas.pixel(40, drawn.scale.priceY(chart.lowSeries[12])), 15);
  EXPECT_EQ(canvas.pixel(631, drawn.scale.priceY(chart.highSeries[209])), 15);
  EXPECT_EQ(canvas.pixel(632, drawn.scale.priceY(chart.closeSeries[209])), 15);
  // Bar 12 would stand at 3 x 12 + 1 = 37, with its close at 38.
  for (int y = 32; y <= 172; ++y) {  // bar 12 stays hidden under the labels
    ASSERT_NE(canvas.pixel(37, y), 15) << y;
    ASSERT_NE(canvas.pixel(38, y), 15) << y;
  }

  // Back to the state of the first screen. The second call is needed because drawChart has since
  // drawn on this canvas, and the marker is checked next.
  charts = 0;
  drawChartScreen(canvas, marker, charts, chart, viewFor(1), ReadoutSource{bars, chart, 1, 8.5f});
  EXPECT_EQ(marker.markerPos, 210);
  // Marker position 210 times 3 pixels a bar gives x = 630. The line covers rows 30 ... 340 and
  // stops exactly there.
  for (int y = 30; y <= 340; ++y) ASSERT_EQ(canvas.pixel(630, y), 3) << y;
  EXPECT_NE(canvas.pixel(630, 29), 3);
  EXPECT_NE(canvas.pixel(630, 341), 3);
}

TEST(ChartGeometry, BarsStandAtTheirZoomsWidthAfterTheHiddenOnes) {
  struct Case {
    int zoom;
    int firstPriceBarX;
    int spacing;
    int lastBarX;
  };
  // The first price bars are 13, 7 and 5: 3 x 13 + 1 = 40, 6 x 7 + 1 = 43, 9 x 5 + 1 = 46. The
  // last column ends at 631 in each zoom, as 3 x 210, 6 x 105 and 9 x 70 are all 630.
  for (const Case c : {Case{1, 40, 3, 631}, Case{2, 43, 6, 631}, Case{3, 46, 9, 631}}) {
    const ComputedChart chart = handMadeChart('B');
    platform::GraphicsCanvas canvas;
    drawChart(canvas, chart, viewFor(c.zoom));
    EXPECT_EQ(columnsOf(canvas, 15, 32, 172).first, c.firstPriceBarX) << c.zoom;
    for (int x = c.firstPriceBarX; x <= c.lastBarX; x += c.spacing) {
      bool white = false;
      for (int y = 32; y <= 172; ++y) white = white || canvas.pixel(x, y) == 15;
      ASSERT_TRUE(white) << "zoom " << c.zoom << " x " << x;
    }
  }
}

TEST(ChartGeometry, IndicatorLinesBeginAfterTheirStart) {
  struct Case {
    char key;
    int zoom;
    std::int16_t periods;
    int start;
  };
  for (const Case c : {Case{'I', 1, 14, 14}, Case{'H', 1, 0, 40}, Case{'A', 1, 20, 30}, Case{'A', 1, 4, 14},
                       Case{'B', 1, 30, 14}, Case{'C', 1, 0, 30}, Case{'Q', 1, 0, 20}, Case{'M', 1, 25, 25},
                       Case{'K', 2, 40, 20}, Case{'E', 3, 0, 20}}) {
    EXPECT_EQ(indicatorStartFor(c.key, static_cast<std::int16_t>(c.zoom), c.periods), c.start) << c.key;
    ComputedChart chart = handMadeChart(c.key);
    chart.valueRange = {0.0f, 210.0f};  // every value inside the panel
    platform::GraphicsCanvas canvas;
    drawChart(canvas, chart, viewFor(c.zoom, c.periods));
    const int w = 3 * c.zoom;
    // The value line in colour 9 below the readout rows, right of the price labels.
    EXPECT_EQ(columnsOf(canvas, 9, 42, 344).first, w * (c.start + 1) + 1) << c.key;
  }
}

TEST(ChartGeometry, VolumeWithOnePeriodStandsOnTheBottomLineColouredByTheClose) {
  ComputedChart chart = handMadeChart('D');
  platform::GraphicsCanvas canvas;
  const DrawnChart drawn = drawChart(canvas, chart, viewFor(1, 1));
  // The hand-made range begins at 20, but one-period volume is drawn as bars, whose height is true
  // to the volume only from zero.
  EXPECT_EQ(drawn.scale.valueMin, 0.0f);  // the zero base
  EXPECT_EQ(drawn.scale.valueY(0), 344);
  for (int k = 1; k <= 210; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Bar 1 has no close before it and gets colour 7. A higher close gives 2, an equal or lower
    // one 12; here the close falls at bars 7, 14 and so on.
    const int expected = k == 1 ? 7 : chart.closeSeries[i] > chart.closeSeries[i - 1] ? 2 : 12;
    // Each bar is sampled at its foot, just under the base row 344, and at its top.
    ASSERT_EQ(canvas.pixel(3 * k + 1, 346), expected) << k;
    ASSERT_EQ(canvas.pixel(3 * k + 1, drawn.valueYByColumn[static_cast<std::size_t>(k)]), expected) << k;
  }
}

TEST(ChartGeometry, AutomaticLinesSitAtTheOverboughtFractionAndMirrorBelow) {
  ComputedChart chart = handMadeChart('A');
  chart.valueRange = {-100.0f, 100.0f};
  platform::GraphicsCanvas canvas;
  drawChart(canvas, chart, viewFor(1, 4));
  // Middle 0 at r(100 x 0.875 + 3 - 347) = 257; upper 60 at 204; lower mirrored at 310.
  EXPECT_EQ(canvas.pixel(10, 257), 13);
  EXPECT_EQ(canvas.pixel(19, 257), 13);
  EXPECT_EQ(canvas.pixel(16, 204), 13);
  // The lower line is the upper one reflected in pixels: 257 + (257 - 204) = 310. Rounding -60 by
  // itself would give 40 x 0.875 - 344 = -309, one row higher.
  EXPECT_EQ(canvas.pixel(16, 310), 13);
  // The lines are dotted at different columns: x = 16 belongs to the outer lines and x = 10 to the
  // middle one, so each is blank where the other has its point.
  EXPECT_EQ(canvas.pixel(16, 257), 0);
  EXPECT_EQ(canvas.pixel(10, 204), 0);
  int middlePoints = 0;
  // Counted left of x = 40 to stay clear of the part where the indicator line is drawn.
  for (int x = 0; x < 40; ++x) middlePoints += canvas.pixel(x, 257) == 13;
  EXPECT_EQ(middlePoints, 5);  // x = 1, 10, 19, 28, 37
}

TEST(ChartGeometry, FixedLevelsOfTheOscillators) {
  ComputedChart chart = handMadeChart('I');
  chart.valueRange = {0.0f, 100.0f};  // 1.75 pixels a point
  platform::GraphicsCanvas canvas;
  drawChart(canvas, chart, viewFor(1, 14));
  // 50 -> r(87.5 - 344) = 257 (|-256.5| + .5), 70 -> r(-221.5) = 222, 30 -> r(-291.5) = 292.
  EXPECT_EQ(canvas.pixel(10, 257), 13);
  EXPECT_EQ(canvas.pixel(16, 222), 13);
  EXPECT_EQ(canvas.pixel(16, 292), 13);
}

TEST(ChartGeometry, ZeroWidthRangesAreDrawnAsOneWide) {
  ComputedChart chart = handMadeChart('B');
  chart.valueSeries.fill(5.0f);
  chart.valueRange = {5.0f, 5.0f};
  chart.highSeries.fill(100.0f);
  chart.priceRange = {100.0f, 100.0f};
  platform::GraphicsCanvas canvas;
  const DrawnChart drawn = drawChart(canvas, chart, viewFor(1));
  // 175 and 140 are the panel heights in pixels, divided by a width of 1 in place of 0; a true
  // zero would make the scales infinite.
  EXPECT_EQ(drawn.scale.valueScale, 175.0f);
  EXPECT_EQ(drawn.scale.priceScale, 140.0f);
  // A value equal to the minimum falls on the bottom row of its panel, whatever the scale.
  EXPECT_EQ(drawn.valueYByColumn[100], 344);
  EXPECT_EQ(canvas.pixel(3 * 100 + 2, 344), 15);
  EXPECT_EQ(canvas.pixel(99, 172), 8);  // all ten grid lines at the minimum
}

TEST(ChartGeometry, RoundingTakesTheMagnitudeAndHoldsFarValues) {
  // Rows are worked out as negative numbers, value x scale - 344 for example, so the magnitude is
  // the row. Halves round up in magnitude.
  EXPECT_EQ(roundToPixel(-172.0f), 172);
  EXPECT_EQ(roundToPixel(-32.5f), 33);
  EXPECT_EQ(roundToPixel(-32.49f), 32);
  EXPECT_EQ(roundToPixel(12.5f), 13);
  // Held at a million because converting a float beyond the range of int is undefined in C++.
  EXPECT_EQ(roundToPixel(3.0e30f), 1000000);
}

TEST(ChartText, TitlesGridLabelsAndCornerTexts) {
  const BarWindow bars = breadthBars(breadthRecordCount());
  const ChartSettings settings;
  // VOLUME has no reference lines, whose points would lie in the label cells.
  const PickedChart picked = pickChart(bars, settings, 'D', 1, 5.0);
  platform::GraphicsCanvas canvas;
  drawChart(canvas, picked.computed, chartViewFrom(picked.menu, settings, "OEX"));
  const ScaleRange price = picked.computed.priceRange;
  const float step = (price.max - price.min) / 10.0f;

  EXPECT_EQ(cellText(canvas, 1, 1, 3), "OEX");
  EXPECT_EQ(cellColor(canvas, 1, 1), 15);
  EXPECT_EQ(cellText(canvas, 1, 8, 7), "AVE.VOL");
  EXPECT_EQ(cellColor(canvas, 1, 8), 9);
  EXPECT_EQ(cellText(canvas, 1, 16, 2), " 5");
  // The period is right-aligned in two cells, so the colour is read at column 17; column 16 is
  // blank.
  EXPECT_EQ(cellColor(canvas, 1, 17), 9);
  EXPECT_TRUE(cellsShow(canvas, 1, 22, "S= " + formatPattern("###.#", static_cast<double>(step)), 15));
  EXPECT_TRUE(cellsShow(canvas, 1, 65, "<", 15));
  EXPECT_TRUE(cellsShow(canvas, 1, 66, "ESC", 12));
  EXPECT_TRUE(cellsShow(canvas, 1, 69, "> TO EXIT", 15));
  EXPECT_TRUE(cellsShow(canvas, 22, 2, "3 DAY", 15));
  EXPECT_TRUE(cellsShow(canvas, 23, 2, "CHARTS", 15));
  for (int j = 1; j <= 10; ++j) {
    // Labels stand in rows 4 ... 13 from high to low. The first is the minimum plus nine steps and
    // the tenth the minimum itself, so the maximum gets no label.
    const float p = price.min + static_cast<float>(10 - j) * step;
    EXPECT_TRUE(cellsShow(canvas, j + 3, 1, formatPattern("###.#", static_cast<double>(p)), 9)) << j;
  }
  EXPECT_EQ(cellText(canvas, 13, 1, 5), formatPattern("###.#", static_cast<double>(price.min)));
}

}  // namespace
}  // namespace zo::chart::testing
