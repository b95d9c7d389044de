// PLOTRIX end to end, headless: a chart drawn after the pick, the marker moved, a print, and
// ESC back to the indicator menu. The canvas snapshots are compared with the independent
// drawing and read back cell by cell.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw_fixtures.h"
#include "reference_drawing.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/platform/canvas_png.h"
#include "zo/shared/numbers.h"
#include "zo/shared/settings_files.h"

namespace zo::chart::testing {
namespace {

namespace fs = std::filesystem;

class PlotrixChartSession : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBreadthDailyFile(dir_ / "BRX.NDX");
    saveChartDefaults(ChartDefaults{}, dir_ / "DEF1");
    saveUserMemo(UserMemo{650, 7, "", "", "E", "1"}, dir_ / "MEM1");
  }

  test::SessionResult run(const std::string& keys) {
    test::SessionSetup setup;
    setup.program = "plotrix";
    setup.workDir = dir_;
    setup.keys = keys;
    setup.handOverValue = 3;  // the chart ending with a typed record number
    setup.environment = {{"ZO201_LPT1", (dir_ / "printer.prn").string()}};
    return test::runSession(setup);
  }

  std::vector<test::TraceScreen> graphicsScreens(const test::SessionResult& result) const {
    std::vector<test::TraceScreen> shown;
    for (const test::TraceScreen& screen : result.screens()) {
      if (screen.graphics) shown.push_back(screen);
    }
    return shown;
  }

  // A snapshot as a canvas again, so its cells can be read.
  static platform::GraphicsCanvas canvasOf(const platform::IndexedPng& png) {
    platform::GraphicsCanvas canvas;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x)
        canvas.point(x, y, png.indices[static_cast<std::size_t>(y * png.width + x)]);
    }
    return canvas;
  }

  test::TempDir scratch_{"zo-plotrix-chart"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(PlotrixChartSession, DrawsTheChartMovesTheMarkerPrintsAndReturnsToTheMenu) {
  const test::SessionResult result =
      run("700<Enter>"
          "i<Enter>"       // RSI with the default periods
          "<Idle><Left>"   // the first chart screen is shown while PLOTRIX waits
          "<Idle><Alt+P>"  // a waited-for Alt+P prints
          "<Idle><Esc>"    // a waited-for ESC leaves the chart
          "n");
  ASSERT_FALSE(result.timedOut);
  const std::vector<test::TraceScreen> shown = graphicsScreens(result);
  ASSERT_GE(shown.size(), 3u) << result.trace.substr(0, 2000);

  // The first screen equals the independent drawing of the same chart.
  const auto first = platform::readPngIndices(shown[0].png);
  ASSERT_TRUE(first.has_value()) << shown[0].png;
  const BarWindow bars = breadthBars(700);
  const ChartSettings settings;
  const PickedChart picked = pickChart(bars, settings, 'I', 1);
  const ReferenceView view{1, picked.menu.periods, picked.menu.paramText, settings.priceAverage,
                           settings.obOsFraction};
  const ReferenceResult expected =
      referenceChartScreen(bars, picked.computed, view, firstRecordOf(700), 8.5f);
  int differing = 0;
  for (std::size_t i = 0; i < first->indices.size(); ++i)
    differing += first->indices[i] != expected.screen.pixels()[i];
  EXPECT_EQ(differing, 0);

  // After Left: the marker one bar to the left, the readout of bar 209.
  const auto moved = platform::readPngIndices(shown[1].png);
  ASSERT_TRUE(moved.has_value());
  const platform::GraphicsCanvas canvas = canvasOf(*moved);
  EXPECT_EQ(canvas.pixel(627, 200), 3);
  EXPECT_NE(canvas.pixel(630, 200), 3);
  EXPECT_EQ(cellText(canvas, 2, 1, 4), " 697");
  EXPECT_TRUE(cellsShow(canvas, 2, 7, formatPattern("######", static_cast<double>(bars[208].date)), 15));
  EXPECT_EQ(cellText(canvas, 1, 65, 13), "<ESC> TO EXIT");

  // Alt+P sent the whole dot-matrix page to LPT1.
  EXPECT_EQ(fs::file_size(dir_ / "printer.prn"), 28486u);
  EXPECT_FALSE(result.events("printer-open").empty());

  // ESC: the indicator menu on the text screen, with the chart's letter in its header.
  bool menuAfterChart = false;
  bool sawGraphics = false;
  for (const test::TraceScreen& screen : result.screens()) {
    sawGraphics = sawGraphics || screen.graphics;
    if (sawGraphics && !screen.graphics && screen.contains("CHOOSE WHICH INDICATOR TO DISPLAY") &&
        screen.contains("CH= I")) {
      menuAfterChart = true;
    }
  }
  EXPECT_TRUE(menuAfterChart);
  ASSERT_FALSE(result.switches().empty());
  EXPECT_EQ(result.switches().front(), "VADOZ.EXE");
}

TEST_F(PlotrixChartSession, TheMarkerKeepsItsPlaceForTheNextChartUntilAZoom) {
  const test::SessionResult result =
      run("700<Enter>"
          "b<Idle><Home><Idle><Esc>"  // marker to drawn bar 13
          "w<Idle><Esc>"              // the next chart: still at 13
          "z3"
          "w<Idle><Esc>"  // after a zoom: back at the right end
          "n");
  ASSERT_FALSE(result.timedOut);
  const std::vector<test::TraceScreen> shown = graphicsScreens(result);
  ASSERT_EQ(shown.size(), 4u);
  const auto markerAt = [](const test::TraceScreen& screen, int x) {
    const auto png = platform::readPngIndices(screen.png);
    return png.has_value() && png->indices[static_cast<std::size_t>(200 * 640 + x)] == 3;
  };
  EXPECT_TRUE(markerAt(shown[0], 630));
  EXPECT_TRUE(markerAt(shown[1], 39));
  EXPECT_TRUE(markerAt(shown[2], 39));
  EXPECT_TRUE(markerAt(shown[3], 630));  // zoom 3: 9 x 70
}

}  // namespace
}  // namespace zo::chart::testing
