// Alt+P in the chart program, end to end over the headless console: the page that reaches the
// printer file is the chart on the screen, encoded independently; Esc while the printer is at
// fault opens nothing; a port other than 1 or 2 and a printer type other than E or L print
// nothing, and the chart stays on the screen as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "page_images.h"
#include "zo/chart/print/chart_message.h"
#include "print_machine.h"
#include "reference_streams.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"

namespace zo::chart {
namespace {

namespace fs = std::filesystem;

// 800 plausible days, so the chart can end at record 700.
void writeDailyFile(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::uint32_t state = 99;
  float oex = 300;
  for (int day = 0; day < 800; ++day) {
    state = state * 1664525u + 1013904223u;
    const auto r = static_cast<float>(state >> 20);  // 0 ... 4095
    oex += (r - 2047.5f) / 500.0f;
    const DailyRecord record{static_cast<float>(880104 + day),
                             700 + r / 3,
                             1500 - r / 4,
                             2000 + r,
                             900 + r / 3,
                             1100 - r / 5,
                             oex};
    const RecordBytes bytes = encodeRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

class PlotrixPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    writeDailyFile(dir_ / "BRX.NDX");
    saveChartDefaults(ChartDefaults{}, dir_ / "DEF1");
  }

  // The chart of RSI ending at record 700; `chartKeys` are typed while it is on the screen.
  test::SessionResult run(const std::string& type, const std::string& port, const std::string& chartKeys,
                          const std::string& printerStatus = "", const std::string& lpt1Destination = "") {
    saveUserMemo(UserMemo{650, 0, "", "", type, port}, dir_ / "MEM1");
    test::SessionSetup setup;
    setup.program = "plotrix";
    setup.workDir = dir_;
    setup.keys = "700<Enter>i<Enter>" + chartKeys + "<Idle><Esc>n";
    setup.handOverValue = 3;
    setup.environment = {{"ZO201_LPT1", lpt1Destination.empty() ? lpt1().string() : lpt1Destination},
                         {"ZO201_LPT2", lpt2().string()}};
    if (!printerStatus.empty()) setup.environment.emplace_back("ZO201_PRINTER_STATUS", printerStatus);
    return test::runSession(setup);
  }
  fs::path lpt1() const { return dir_ / "lpt1.prn"; }
  fs::path lpt2() const { return dir_ / "lpt2.prn"; }

  static std::vector<test::TraceScreen> graphicsScreens(const test::SessionResult& result) {
    std::vector<test::TraceScreen> shown;
    for (const test::TraceScreen& screen : result.screens()) {
      if (screen.graphics) shown.push_back(screen);
    }
    return shown;
  }
  static std::optional<platform::GraphicsCanvas> canvasOf(const test::TraceScreen& screen) {
    const auto png = platform::readPngIndices(screen.png);
    if (!png || png->width != 640 || png->height != 350) return std::nullopt;
    platform::GraphicsCanvas canvas;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) canvas.point(x, y, png->indices[static_cast<std::size_t>(y * 640 + x)]);
    }
    return canvas;
  }
  static bool samePixels(const platform::GraphicsCanvas& a, const platform::GraphicsCanvas& b) {
    return a.pixels() == b.pixels();
  }

  test::TempDir scratch_{"zo-plotrix-print"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(PlotrixPrint, ThePrintedPageIsTheChartOnTheScreen) {
  struct Case {
    std::string type, port;
  };
  for (const Case& c : {Case{"E", "1"}, Case{"L", "2"}}) {
    SCOPED_TRACE(c.type + " on " + c.port);
    const test::SessionResult result = run(c.type, c.port, "<Idle><Alt+P>");
    ASSERT_FALSE(result.timedOut);
    const std::vector<test::TraceScreen> shown = graphicsScreens(result);
    ASSERT_GE(shown.size(), 1u) << result.trace.substr(0, 2000);
    const std::optional<platform::GraphicsCanvas> chart = canvasOf(shown[0]);
    ASSERT_TRUE(chart.has_value());
    const std::string want = c.type == "E" ? test::referenceDotMatrix(*chart) : test::referenceLaser(*chart);
    EXPECT_TRUE(test::PrintMachine::fileBytes(c.port == "1" ? lpt1() : lpt2()) == want);
    EXPECT_EQ(result.events("printer-open").size(), 1u);
    EXPECT_EQ(result.events("printer-close").size(), 1u);
    // Back in the key loop with the chart unchanged: the next wait shows the same pixels.
    ASSERT_GE(shown.size(), 2u);
    const std::optional<platform::GraphicsCanvas> after = canvasOf(shown.back());
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(samePixels(*chart, *after));
  }
}

// A port that leads to PNG pages gets the chart on the screen, dot for dot, a quarter turn
// clockwise (where the page tests place it: a quarter inch in, half an inch down at 60 x 72 dots
// an inch), and the top row names the page.
TEST_F(PlotrixPrint, APortLeadingToPngPagesGetsTheChartOnTheScreen) {
  const fs::path png = dir_ / "chart.png";
  const test::SessionResult result = run("E", "1", "<Idle><Alt+P>", "", png.string());
  ASSERT_FALSE(result.timedOut);
  const std::vector<test::TraceScreen> shown = graphicsScreens(result);
  ASSERT_GE(shown.size(), 2u) << result.trace.substr(0, 2000);
  const std::optional<platform::GraphicsCanvas> chart = canvasOf(shown[0]);
  ASSERT_TRUE(chart.has_value());
  const auto page = test::readGreyPng(test::PrintMachine::fileBytes(dir_ / "chart-001.png"));
  ASSERT_TRUE(page.has_value());
  EXPECT_TRUE(page->black() == test::turnedDots(*chart, 15, 36, true));
  EXPECT_FALSE(fs::exists(lpt1()));
  // The message while it shows, as the canvas font draws it on the top row.
  const std::optional<platform::GraphicsCanvas> message = canvasOf(shown[1]);
  ASSERT_TRUE(message.has_value());
  platform::GraphicsCanvas expected = *chart;
  expected.text(1, 1, std::string(80, ' '), 0);
  expected.text(1, 2, "PRINTED TO LPT1 (" + (dir_ / "chart-001.png").string() + ")", kChartMessageColor);
  EXPECT_TRUE(samePixels(*message, expected));
}

TEST_F(PlotrixPrint, EscWhileThePrinterIsAtFaultOpensNothingAndTheChartStays) {
  const test::SessionResult result = run("E", "1", "<Idle><Alt+P><Idle><Esc>", "1=fault");
  ASSERT_FALSE(result.timedOut);
  EXPECT_GE(result.events("beep").size(), 25u);
  EXPECT_TRUE(result.events("printer-open").empty());
  EXPECT_FALSE(fs::exists(lpt1()));
  // The chart is still what the key loop waits on, and the ESC after it leaves for the menu.
  const std::vector<test::TraceScreen> shown = graphicsScreens(result);
  ASSERT_GE(shown.size(), 1u);
  EXPECT_FALSE(result.lastScreen().graphics);
  ASSERT_FALSE(result.switches().empty());
  EXPECT_EQ(result.switches().front(), "VADOZ.EXE");
}

TEST_F(PlotrixPrint, APortOtherThanOneOrTwoIsShownOnTheTopRowAndNothingIsSent) {
  const test::SessionResult result = run("L", "3", "<Idle><Alt+P>");
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.events("printer-open").empty());
  EXPECT_FALSE(fs::exists(lpt1()));
  EXPECT_FALSE(fs::exists(lpt2()));
  const std::vector<test::TraceScreen> shown = graphicsScreens(result);
  ASSERT_GE(shown.size(), 3u);
  const auto before = canvasOf(shown[0]);
  const auto message = canvasOf(shown[1]);
  const auto after = canvasOf(shown[2]);
  ASSERT_TRUE(before && message && after);
  // The message row as the canvas font draws it.
  platform::GraphicsCanvas expected = *before;
  expected.text(1, 1, std::string(80, ' '), 0);
  expected.text(1, 2, "PRINTER PORT \"3\" IS NOT 1 OR 2 - NOTHING PRINTED", 12);
  EXPECT_TRUE(samePixels(*message, expected));
  EXPECT_TRUE(samePixels(*before, *after));
}

TEST_F(PlotrixPrint, APrinterTypeOtherThanEOrLPrintsNothing) {
  for (const std::string type : {"e", "X"}) {
    SCOPED_TRACE(type);
    const test::SessionResult result = run(type, "1", "<Idle><Alt+P>");
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.events("printer-open").empty());
    EXPECT_TRUE(result.events("beep").empty());
    EXPECT_FALSE(fs::exists(lpt1()));
    const std::vector<test::TraceScreen> shown = graphicsScreens(result);
    ASSERT_GE(shown.size(), 2u);
    const auto before = canvasOf(shown.front());
    const auto after = canvasOf(shown.back());
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(samePixels(*before, *after));
  }
}

}  // namespace
}  // namespace zo::chart
