// Alt letters typed in a real xterm (a VT340 terminal id, its default meta settings) under a
// private Xvfb: Alt+P in the chart program prints the chart on the screen, the page landing
// in the printer file as the printer's bytes of the very chart brx draws; Alt+C in the main
// menu opens the Chart menu under its title, Alt+H the Help menu farther right, and ESC
// closes them, leaving the menu as it was first drawn.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "demo_installation.h"
#include "reference_streams.h"
#include "required_tool.h"
#include "x_session.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kMenuBlue = 0x0000AA;

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // right < left: nothing
  bool empty() const { return right < left; }
};

class XTermAltKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingXTools();
    ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
  }
  void TearDown() override {
    session_.reset();  // ends xterm and Xvfb before the files go
    if (!menuDir_.empty()) std::filesystem::remove_all(menuDir_);
  }

  // Runs `program` in `dir` in an xterm with no meta options of its own, trying again on a
  // fresh display when a parallel session raced for the same one.
  void start(const std::string& dir, const std::string& program, const std::string& arguments) {
    const std::vector<std::string> options = {
        "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm", "XTerm*numColorRegisters: 256"};
    std::optional<WindowGeometry> window;
    std::string failedStarts;
    for (int attempt = 1; attempt <= 3 && !window; ++attempt) {
      const std::string command =
          "cd " + shellQuote(dir) + " && ZO201_COLORS=24bit " + shellQuote(program) + " " + arguments;
      session_ = std::make_unique<XTermSession>(options, command);
      if (session_->started() && session_->xtermRunning()) window = session_->xtermWindow();
      if (!window) failedStarts += "attempt " + std::to_string(attempt) + ":\n" + session_->log();
    }
    ASSERT_TRUE(window.has_value()) << failedStarts;
    inner_ = {window->x + 4, window->y + 4, window->x + window->width - 3, window->y + window->height - 3};
    cellWidth_ = (window->width - 4) / 80;
    cellHeight_ = (window->height - 4) / 25;
  }

  double blueShare(const RgbImage& shot) const {
    long blue = 0, all = 0;
    for (int y = inner_.top; y <= inner_.bottom; ++y) {
      for (int x = inner_.left; x <= inner_.right; ++x) {
        ++all;
        blue += shot.at(x, y) == kMenuBlue;
      }
    }
    return static_cast<double>(blue) / static_cast<double>(all);
  }

  // Screenshots until two alike in a row satisfy `wanted`; whether they did.
  bool steady(const std::function<bool(const RgbImage&)>& wanted, RgbImage& shot) {
    std::vector<std::uint32_t> previous;
    bool done = false;
    shot = session_->shootUntil(
        [&](const RgbImage& s) {
          done = wanted(s) && s.pixels == previous;
          previous = s.pixels;
          return done;
        },
        20s, "xterm-alt");
    return done;
  }

  // The box around the pixels that differ between `a` and `b` between the text screen's top row
  // (the bar) and its bottom row (the key help, which changes with an open menu).
  Box changedInside(const RgbImage& a, const RgbImage& b) const {
    Box box{inner_.right + 1, inner_.bottom + 1, -1, -1};
    for (int y = inner_.top + cellHeight_; y <= inner_.bottom - cellHeight_; ++y) {
      for (int x = inner_.left; x <= inner_.right; ++x) {
        if (a.at(x, y) == b.at(x, y)) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  std::unique_ptr<XTermSession> session_;
  std::string menuDir_;  // the main menu's program directory, alone
  Box inner_;
  int cellWidth_ = 0, cellHeight_ = 0;
};

platform::GraphicsCanvas canvasOf(const platform::IndexedPng& png) {
  platform::GraphicsCanvas canvas;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x)
      canvas.point(x, y, png.indices[static_cast<std::size_t>(y * png.width + x)]);
  }
  return canvas;
}

TEST_F(XTermAltKeys, AltPInTheChartProgramPrintsTheChartToThePrinterFile) {
  DemoInstallation demo;
  ASSERT_TRUE(demo.ready()) << demo.error();
  const std::string dir = demo.directory();
  const std::string expectedPath = dir + "/expected-rsi.png";
  ASSERT_EQ(demo.brxChart("--end " + std::to_string(kDemoLastRecord) + " --key I --png " +
                          shellQuote(expectedPath)),
            "");
  const auto png = platform::readPngIndices(expectedPath);
  ASSERT_TRUE(png.has_value() && png->width == 640 && png->height == 350);
  const std::string memo = readText(dir + "/MEM1");
  ASSERT_GE(memo.size(), 9u) << memo;
  // The line ends with the printer type and port: ..."E","1" CR LF.
  const std::size_t port = memo.rfind('"', memo.rfind('"') - 1) + 1;
  ASSERT_EQ(memo.substr(port, 1), "1") << "the demo prints to LPT1: " << memo;
  const char type = memo[port - 4];  // "E","1": the type stands four before the port
  const platform::GraphicsCanvas canvas = canvasOf(*png);
  const std::string want =
      type == 'L' ? zo::test::referenceLaser(canvas) : zo::test::referenceDotMatrix(canvas);
  const std::string printed = dir + "/LPT1.PRN";

  ASSERT_NO_FATAL_FAILURE(start(dir, ZO_PLOTRIX, "1"));
  RgbImage menu;
  ASSERT_TRUE(steady([&](const RgbImage& s) { return blueShare(s) > 0.5; }, menu))
      << "the indicator menu did not come: " << session_->log();
  ASSERT_TRUE(session_->key("i"));
  RgbImage asked;
  ASSERT_TRUE(steady([&](const RgbImage& s) { return s.pixels != menu.pixels; }, asked));
  ASSERT_TRUE(session_->key("Return"));
  RgbImage chart;
  ASSERT_TRUE(steady([&](const RgbImage& s) { return blueShare(s) < 0.01; }, chart))
      << "the chart did not come";
  EXPECT_FALSE(std::filesystem::exists(printed)) << "printed before Alt+P";

  ASSERT_TRUE(session_->key("alt+p"));
  EXPECT_TRUE(waitUntil([&] { return readText(printed).size() >= want.size(); }, 30s))
      << "Alt+P printed " << readText(printed).size() << " of " << want.size() << " bytes";
  EXPECT_TRUE(readText(printed) == want) << "the page is not the chart's bytes";
  // Back on the chart, unchanged.
  RgbImage after;
  EXPECT_TRUE(steady([&](const RgbImage& s) { return s.pixels == chart.pixels; }, after))
      << "the chart did not come back as it was after printing";
}

TEST_F(XTermAltKeys, AltCOpensTheChartMenuAndAltHTheHelpMenu) {
  char pattern[] = "/tmp/zo-realterm-menu-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  menuDir_ = pattern;
  ASSERT_NO_FATAL_FAILURE(start(menuDir_, ZO_VADOZ, ""));
  RgbImage menu;
  ASSERT_TRUE(steady([&](const RgbImage& s) { return blueShare(s) > 0.5; }, menu))
      << "the main menu did not come: " << session_->log();

  ASSERT_TRUE(session_->key("alt+c"));
  RgbImage chartMenu;
  const bool opened = steady([&](const RgbImage& s) { return !changedInside(menu, s).empty(); }, chartMenu);
  const Box chartBox = changedInside(menu, chartMenu);
  ASSERT_TRUE(opened) << "Alt+C opened nothing";
  // "Chart" is the bar's first title: its box hangs from the second row at the left.
  EXPECT_LE(chartBox.top, inner_.top + 2 * cellHeight_);
  EXPECT_LT(chartBox.left, inner_.left + 8 * cellWidth_);
  EXPECT_GT(chartBox.right - chartBox.left, 20 * cellWidth_) << "wide enough for its items";

  ASSERT_TRUE(session_->key("Escape"));
  RgbImage closed;
  EXPECT_TRUE(steady([&](const RgbImage& s) { return s.pixels == menu.pixels; }, closed))
      << "ESC did not bring back the menu as first drawn";

  ASSERT_TRUE(session_->key("alt+h"));
  RgbImage helpMenu;
  ASSERT_TRUE(steady([&](const RgbImage& s) { return !changedInside(menu, s).empty(); }, helpMenu))
      << "Alt+H opened nothing";
  const Box helpBox = changedInside(menu, helpMenu);
  EXPECT_GT(helpBox.left, chartBox.left + 10 * cellWidth_) << "the Help menu hangs from its own title";

  ASSERT_TRUE(session_->key("Escape"));
  ASSERT_TRUE(session_->key("Escape"));
  EXPECT_TRUE(waitUntil([&] { return !session_->xtermRunning(); }, 10s)) << "the menu did not end";
}

}  // namespace
}  // namespace zo::realterm::testing
