// The real chart program in a terminal with sixel graphics: PLOTRIX on a demo installation runs
// in an xterm with a VT340 terminal id under a private Xvfb, with a font whose text area holds
// the 640x350 canvas. The RSI chart it draws must be on the X screen, at the text area's top
// left, as the very pixels of the PNG `brx chart` draws of the same chart from the same code;
// ESC must bring back the indicator menu with nothing but the menu's colours on the screen.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "demo_installation.h"
#include "required_tool.h"
#include "scaled_picture.h"
#include "x_session.h"
#include "zo/platform/canvas_png.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;
using platform::IndexedPng;

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Sixel colours travel as percentages, so a channel may come back a step or two off.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  }
  return true;
}

// Whether `rgb` is `foreground` laid over `background` with some coverage, as the font's
// smoothed edges draw it (each channel within 3 of one common mix).
bool isMix(std::uint32_t rgb, std::uint32_t background, std::uint32_t foreground) {
  int widest = 0;
  for (int shift = 8; shift <= 16; shift += 8) {
    const int span = std::abs(channel(foreground, shift) - channel(background, shift));
    if (span > std::abs(channel(foreground, widest) - channel(background, widest))) widest = shift;
  }
  const int span = channel(foreground, widest) - channel(background, widest);
  if (span == 0) return rgb == background;
  const double share = static_cast<double>(channel(rgb, widest) - channel(background, widest)) / span;
  if (share < -0.02 || share > 1.02) return false;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double mixed =
        channel(background, shift) + share * (channel(foreground, shift) - channel(background, shift));
    if (std::abs(mixed - channel(rgb, shift)) > 3) return false;
  }
  return true;
}

constexpr std::uint32_t kMenuBlue = 0x0000AA;
constexpr std::uint32_t kMenuTexts[] = {0x55FFFF, 0xFFFFFF, 0xFF5555};  // light cyan, white, light red

bool isMenuColour(std::uint32_t rgb) {
  for (std::uint32_t text : kMenuTexts) {
    if (isMix(rgb, kMenuBlue, text)) return true;
  }
  return false;
}

std::uint32_t pngRgb(const IndexedPng& png, int x, int y) {
  return png.palette[png.indices[static_cast<std::size_t>(y * png.width + x)]];
}

// How much of the picture the screen shows in its colours with its top left at (x, y): the
// share of all its pixels, and of its lit (not black) ones.
struct Match {
  double all = 0, lit = 0;
  int x = 0, y = 0;
};

Match matchAt(const RgbImage& shot, const IndexedPng& png, const Picture& picture, int x, int y,
              int step = 1) {
  Match match{0, 0, x, y};
  if (x < 0 || y < 0 || x + picture.width > shot.width || y + picture.height > shot.height) return match;
  long all = 0, allSame = 0, lit = 0, litSame = 0;
  for (int py = 0; py < picture.height; py += step) {
    for (int px = 0; px < picture.width; px += step) {
      const std::uint32_t wanted =
          pngRgb(png, px * png.width / picture.width, py * png.height / picture.height);
      const bool same = near(shot.at(x + px, y + py), wanted);
      ++all;
      allSame += same;
      if (wanted != 0) {
        ++lit;
        litSame += same;
      }
    }
  }
  match.all = static_cast<double>(allSame) / static_cast<double>(all);
  match.lit = lit == 0 ? 0 : static_cast<double>(litSame) / static_cast<double>(lit);
  return match;
}

// The best placement of the scaled picture within a few pixels of where it belongs.
Match bestMatch(const RgbImage& shot, const IndexedPng& png, const Picture& picture, const Area& text) {
  Match best;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const Match m = matchAt(shot, png, picture, text.x + picture.left + dx, text.y + picture.top + dy, 4);
      if (std::min(m.all, m.lit) > std::min(best.all, best.lit)) best = m;
    }
  }
  return matchAt(shot, png, picture, best.x, best.y);
}

// The pixels of `area` for which `wanted` holds: how many, and the box around them.
struct Found {
  int count = 0;
  Area box;
};

Found findIn(const RgbImage& shot, const Area& area, const std::function<bool(std::uint32_t)>& wanted) {
  Found found;
  int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
  for (int y = area.y; y < area.y + area.height && y < shot.height; ++y) {
    for (int x = area.x; x < area.x + area.width && x < shot.width; ++x) {
      if (!wanted(shot.at(x, y))) continue;
      ++found.count;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  if (found.count > 0) found.box = {left, top, right - left + 1, bottom - top + 1};
  return found;
}

class PlotrixXTerm : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingXTools();
    ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
    demo_ = std::make_unique<DemoInstallation>();
    ASSERT_TRUE(demo_->ready()) << demo_->error();
    dir_ = demo_->directory();
  }
  void TearDown() override {
    session_.reset();  // ends xterm and Xvfb before the demo's files go
    demo_.reset();
  }

  void startPlotrix() {
    // Cells of 10x20 with this font: an 800x500 text area, which holds the canvas unscaled.
    const std::vector<std::string> options = {"-ti",  "vt340",
                                              "-xrm", "XTerm*decTerminalID: vt340",
                                              "-xrm", "XTerm*numColorRegisters: 256",
                                              "-fa",  "DejaVu Sans Mono",
                                              "-fs",  "12"};
    // Parallel sessions can race for one display number and leave the loser's X server or
    // xterm without a connection; such a start is ended and tried again on a fresh display.
    // Each attempt has its own exit file, so one that ends late cannot answer for another.
    std::optional<WindowGeometry> window;
    std::string failedStarts;
    for (int attempt = 1; attempt <= 3 && !window; ++attempt) {
      exitFile_ = dir_ + "/exit-" + std::to_string(attempt);
      const std::string command = "cd " + shellQuote(dir_) + " && ZO201_COLORS=24bit " +
                                  shellQuote(ZO_PLOTRIX) + " 1; echo $? > " + shellQuote(exitFile_ + ".tmp") +
                                  "; mv " + shellQuote(exitFile_ + ".tmp") + " " + shellQuote(exitFile_);
      session_ = std::make_unique<XTermSession>(options, command);
      if (session_->started() && session_->xtermRunning()) window = session_->xtermWindow();
      if (window) break;
      failedStarts += "attempt " + std::to_string(attempt) + ":\n" + session_->log();
      std::fprintf(stderr, "the X server or xterm of start %d did not come up; trying again\n", attempt);
    }
    ASSERT_TRUE(window.has_value()) << failedStarts;
    // The text area lies inside the window's border and xterm's inner border.
    text_ = {window->x + 3, window->y + 3, window->width - 4, window->height - 4};
    inner_ = {text_.x + 1, text_.y + 1, text_.width - 2, text_.height - 2};
  }

  RgbImage shootUntil(const std::function<bool(const RgbImage&)>& done,
                      std::chrono::milliseconds limit = 15s) {
    return session_->shootUntil(done, limit, "plotrix");
  }

  double blueShare(const RgbImage& shot) {
    const int blue = findIn(shot, inner_, [](std::uint32_t c) { return c == kMenuBlue; }).count;
    return static_cast<double>(blue) / (inner_.width * inner_.height);
  }
  int exitStatus() {
    waitUntil([&] { return !readText(exitFile_).empty(); }, 10s);
    const std::string text = readText(exitFile_);
    return text.empty() ? -1 : std::atoi(text.c_str());
  }

  std::unique_ptr<DemoInstallation> demo_;
  std::unique_ptr<XTermSession> session_;
  std::string dir_;
  std::string exitFile_;  // where the shell leaves PLOTRIX's exit status
  Area text_, inner_;
};

TEST_F(PlotrixXTerm, TheRsiChartIsOnTheScreenAsTheSamePixelsBrxDrawsAndEscLeavesOnlyTheMenu) {
  const std::string expectedPath = dir_ + "/expected-rsi.png";
  ASSERT_EQ(demo_->brxChart("--end " + std::to_string(kDemoLastRecord) + " --key I --png " +
                            shellQuote(expectedPath)),
            "");
  const std::optional<IndexedPng> expected = platform::readPngIndices(expectedPath);
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected->width, 640);
  ASSERT_EQ(expected->height, 350);

  ASSERT_NO_FATAL_FAILURE(startPlotrix());
  const int cellWidth = text_.width / 80, cellHeight = text_.height / 25;
  const Picture picture = expectedPicture(80 * cellWidth, 25 * cellHeight, cellWidth, cellHeight);
  // The menu drawn whole: blue over most of the text area, and two screenshots alike.
  const auto menuShown = [&](const RgbImage& s) { return blueShare(s) > 0.5; };
  std::vector<std::uint32_t> previous;
  const auto menuSteady = [&](const RgbImage& s) {
    const bool steady = menuShown(s) && s.pixels == previous;
    previous = s.pixels;
    return steady;
  };
  const RgbImage menu = shootUntil(menuSteady);
  ASSERT_TRUE(menuShown(menu) && menu.pixels == previous)
      << "the indicator menu did not come: " << session_->log();

  // I asks for RSI's periods (the screen changes under the menu); Enter takes its own.
  ASSERT_TRUE(session_->key("i"));
  const auto asked = [&](const RgbImage& s) { return s.pixels != menu.pixels; };
  ASSERT_TRUE(asked(shootUntil(asked))) << "the menu did not take the I";
  ASSERT_TRUE(session_->key("Return"));

  Match match;
  const auto drawn = [&](const RgbImage& s) {
    match = bestMatch(s, *expected, picture, text_);
    return match.all >= 0.99 && match.lit >= 0.99;
  };
  const RgbImage chart = shootUntil(drawn);
  EXPECT_GE(match.all, 0.99) << "the chart is not on the screen as the pixels brx draws";
  EXPECT_GE(match.lit, 0.99) << "the chart's lines, bars and texts are not its pixels";
  EXPECT_EQ(match.x, text_.x + picture.left) << "the picture is not where it belongs";
  EXPECT_EQ(match.y, text_.y + picture.top);
  // Beside and below the picture the menu is gone: only black.
  const auto notBlack = [](std::uint32_t c) { return c != 0; };
  const int pictureRight = match.x + picture.width, pictureBottom = match.y + picture.height;
  const Area left{inner_.x, inner_.y, match.x - inner_.x, inner_.height};
  const Area right{pictureRight, inner_.y, inner_.x + inner_.width - pictureRight, inner_.height};
  const Area below{inner_.x, pictureBottom, inner_.width, inner_.y + inner_.height - pictureBottom};
  EXPECT_EQ(findIn(chart, left, notBlack).count, 0) << "something left beside the chart";
  EXPECT_EQ(findIn(chart, right, notBlack).count, 0) << "something left beside the chart";
  EXPECT_EQ(findIn(chart, below, notBlack).count, 0) << "something left below the chart";

  ASSERT_TRUE(session_->key("Escape"));
  // Only the menu's colours: its blue and its texts smoothed onto the blue, but for the one cell
  // the prompt's cursor may stand on.
  const auto strays = [&](const RgbImage& s) {
    return findIn(s, inner_, [](std::uint32_t c) { return !isMenuColour(c); });
  };
  // The menu as it was first drawn, but for its header, which now names the chart just shown.
  const Area belowHeader{inner_.x, text_.y + 2 * cellHeight, inner_.width, inner_.height - 2 * cellHeight};
  const auto differBelowHeader = [&](const RgbImage& s) {
    int differ = 0;
    for (int y = belowHeader.y; y < belowHeader.y + belowHeader.height; ++y) {
      for (int x = belowHeader.x; x < belowHeader.x + belowHeader.width; ++x)
        differ += s.at(x, y) != menu.at(x, y);
    }
    return differ;
  };
  const auto clean = [&](const RgbImage& s) {
    const Found odd = strays(s);
    return menuShown(s) && odd.box.width <= cellWidth && odd.box.height <= cellHeight &&
           differBelowHeader(s) == 0;
  };
  const RgbImage back = shootUntil(clean);
  const Found odd = strays(back);
  EXPECT_GT(blueShare(back), 0.5) << "the indicator menu did not come back";
  EXPECT_LE(odd.box.width, cellWidth) << odd.count << " pixels of other colours in " << odd.box.x << ","
                                      << odd.box.y << " " << odd.box.width << "x" << odd.box.height;
  EXPECT_LE(odd.box.height, cellHeight);
  EXPECT_LT(bestMatch(back, *expected, picture, text_).lit, 0.05) << "the chart's pixels are left";
  EXPECT_EQ(differBelowHeader(back), 0) << "the menu below its header differs from the first one";

  // N goes to the main menu; its ESC ends the run.
  ASSERT_TRUE(session_->key("n"));
  // The main menu drawn whole: the indicator list (rows 4 to 19) is gone, and two screenshots
  // alike. The first N only adds a line under the prompt.
  const Area menuBlock{inner_.x, text_.y + 3 * cellHeight, inner_.width, 16 * cellHeight};
  const auto listGone = [&](const RgbImage& s) {
    int changed = 0;
    for (int y = menuBlock.y; y < menuBlock.y + menuBlock.height; ++y) {
      for (int x = menuBlock.x; x < menuBlock.x + menuBlock.width; ++x)
        changed += s.at(x, y) != back.at(x, y);
    }
    return changed > 2000;
  };
  previous.clear();
  bool steady = false;
  const RgbImage mainMenu = shootUntil([&](const RgbImage& s) {
    steady = listGone(s) && s.pixels == previous;
    previous = s.pixels;
    return steady;
  });
  ASSERT_TRUE(steady && listGone(mainMenu)) << "N did not go to the main menu";
  ASSERT_TRUE(session_->key("Escape"));
  EXPECT_EQ(exitStatus(), 0) << session_->log();
}

}  // namespace
}  // namespace zo::realterm::testing
