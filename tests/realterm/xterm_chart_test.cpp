// The chart in a real terminal with sixel graphics: an xterm with a VT340 terminal id under a
// private Xvfb runs the chart probe; screenshots of the X screen show what the terminal drew.
// With a text area large enough for the 640x350 canvas the chart must appear as its exact
// pixels (block symbols cannot draw one-pixel lines at that resolution), the marker must move
// in place, nothing of the text screen may be left beside the picture, and leaving graphics
// must leave only the text screen. With a text area too small for the canvas, the chart must
// not scroll or be cut off: it is shown as block symbols in place.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "probe_chart.h"
#include "required_tool.h"
#include "scaled_picture.h"
#include "x_session.h"
#include "zo/platform/canvas_png.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;
using platform::GraphicsCanvas;
using platform::kCanvasHeight;
using platform::kCanvasWidth;
using platform::kPcPalette;

constexpr std::uint32_t kChartColours[] = {0xAAAAAA, 0xFFFFFF, 0x555555, 0xFFFF55};

// Sixel colours travel as percentages, so a channel may come back one or two steps off.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

std::uint32_t canvasRgb(const GraphicsCanvas& canvas, int x, int y) {
  return kPcPalette[static_cast<std::size_t>(canvas.pixel(x, y))];
}

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// How well the screen shows the canvas scaled into `picture` with its top left at (x, y): the
// smaller of the shares of its lit pixels and of its black pixels shown in their colours.
double matchAt(const RgbImage& shot, const GraphicsCanvas& canvas, const Picture& picture, int x, int y,
               int step = 1) {
  if (x < 0 || y < 0 || x + picture.width > shot.width || y + picture.height > shot.height) return 0;
  long lit = 0, litSame = 0, dark = 0, darkSame = 0;
  for (int py = 0; py < picture.height; py += step) {
    for (int px = 0; px < picture.width; px += step) {
      const int cx = px * kCanvasWidth / picture.width, cy = py * kCanvasHeight / picture.height;
      const bool same = near(shot.at(x + px, y + py), canvasRgb(canvas, cx, cy));
      if (canvas.pixel(cx, cy) != 0) {
        ++lit;
        litSame += same;
      } else {
        ++dark;
        darkSame += same;
      }
    }
  }
  if (lit == 0 || dark == 0) return 0;
  return std::min(static_cast<double>(litSame) / static_cast<double>(lit),
                  static_cast<double>(darkSame) / static_cast<double>(dark));
}

struct Match {
  double share = 0;
  int x = 0, y = 0;
};

// The best placement of the scaled canvas near where it belongs.
Match bestMatch(const RgbImage& shot, const GraphicsCanvas& canvas, const Picture& picture,
                const Area& text) {
  Match best;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = text.x + picture.left + dx, y = text.y + picture.top + dy;
      const double share = matchAt(shot, canvas, picture, x, y, 5);
      if (share > best.share) best = {share, x, y};
    }
  }
  if (best.share > 0) best.share = matchAt(shot, canvas, picture, best.x, best.y);
  return best;
}

int countIn(const RgbImage& shot, const Area& area, const std::function<bool(std::uint32_t)>& wanted) {
  int count = 0;
  for (int y = area.y; y < area.y + area.height && y < shot.height; ++y) {
    for (int x = area.x; x < area.x + area.width && x < shot.width; ++x)
      count += wanted(shot.at(x, y)) ? 1 : 0;
  }
  return count;
}

bool isChartColour(std::uint32_t rgb) {
  for (std::uint32_t c : kChartColours) {
    if (near(rgb, c, 1)) return true;
  }
  return false;
}
bool isGreenish(std::uint32_t rgb) { return ((rgb >> 8) & 0xFF) > ((rgb >> 16) & 0xFF) + 40; }
bool isBlack(std::uint32_t rgb) { return rgb == 0; }
// Green on black as the font smooths it: green blended with black keeps red equal to blue and
// green above both.
bool isGreenOnBlack(std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  return rgb == 0 || (std::abs(r - b) <= 1 && g > r);
}

class XTermChart : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingXTools();
    ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
    char pattern[] = "/tmp/zo-realterm-probe-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    session_.reset();  // ends xterm and Xvfb before the files go
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void start(const std::vector<std::string>& fontOptions) {
    std::vector<std::string> options = {
        "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm", "XTerm*numColorRegisters: 256"};
    options.insert(options.end(), fontOptions.begin(), fontOptions.end());
    const std::string command = "ZO201_COLORS=24bit ZO_PROBE_STATE='" + dir_ +
                                "/state' '" ZO_REALTERM_PROBE "'; echo $? > '" + dir_ + "/exit.tmp'; mv '" +
                                dir_ + "/exit.tmp' '" + dir_ + "/exit'";
    session_ = std::make_unique<XTermSession>(options, command, 1600, 1000);
    ASSERT_TRUE(session_->started()) << session_->log();
    const auto window = session_->xtermWindow();
    ASSERT_TRUE(window.has_value()) << session_->log();
    // The text area lies inside the window's border and xterm's inner border.
    text_ = {window->x + 3, window->y + 3, window->width - 4, window->height - 4};
    ASSERT_TRUE(waitForState("text-before")) << state() << session_->log();
  }

  std::string state() { return readText(dir_ + "/state"); }
  bool waitForState(const std::string& wanted) {
    return waitUntil([&] { return state() == wanted + "\n"; }, 10s);
  }

  RgbImage shootUntil(const std::function<bool(const RgbImage&)>& done,
                      std::chrono::milliseconds limit = 10s) {
    return session_->shootUntil(done, limit, "shot");
  }

  int exitStatus() {
    waitUntil([&] { return !readText(dir_ + "/exit").empty(); }, 10s);
    const std::string text = readText(dir_ + "/exit");
    return text.empty() ? -1 : std::atoi(text.c_str());
  }

  // Only the second text screen is left: its green text on black, none of the chart's colours,
  // nothing of the first screen's blue.
  void expectCleanTextScreen() {
    const Area inner{text_.x + 1, text_.y + 1, text_.width - 2, text_.height - 2};
    const RgbImage shot = shootUntil([&](const RgbImage& s) {
      return countIn(s, inner, isChartColour) == 0 && countIn(s, inner, isGreenish) > 100;
    });
    EXPECT_EQ(countIn(shot, inner, isChartColour), 0) << "the chart is still on the screen";
    EXPECT_EQ(countIn(shot, inner, [](std::uint32_t c) { return near(c, 0x0000AA, 4); }), 0);
    EXPECT_GT(countIn(shot, inner, isGreenish), 100) << "the text screen did not come back";
    EXPECT_EQ(countIn(shot, inner, [](std::uint32_t c) { return !isGreenOnBlack(c); }), 0)
        << "something beside the text screen's green on black";
  }

  std::string dir_;
  std::unique_ptr<XTermSession> session_;
  Area text_;
};

struct FontCase {
  const char* name;
  const char* size;
  int cellWidth, cellHeight;  // of DejaVu Sans Mono at that size
};

class XTermChartFonts : public XTermChart, public ::testing::WithParamInterface<FontCase> {};

TEST_P(XTermChartFonts,
       TheChartFillsTheLargestFourByThreeAreaCentredAsTheCanvasScaledAndTheMarkerMovesInPlace) {
  const FontCase& font = GetParam();
  start({"-fa", "DejaVu Sans Mono", "-fs", font.size});
  const int cellWidth = text_.width / 80, cellHeight = text_.height / 25;
  ASSERT_EQ(cellWidth, font.cellWidth);
  ASSERT_EQ(cellHeight, font.cellHeight);
  const Picture picture = expectedPicture(80 * cellWidth, 25 * cellHeight, cellWidth, cellHeight);
  GraphicsCanvas canvas;
  drawProbeChart(canvas, kFirstMarker);
  ASSERT_TRUE(session_->key("g"));
  ASSERT_TRUE(waitForState("chart 630 1")) << state();
  Match match;
  RgbImage shot = shootUntil(
      [&](const RgbImage& s) { return (match = bestMatch(s, canvas, picture, text_)).share > 0.995; });
  keepShot(shot, std::string("xterm-chart-") + font.name);
  EXPECT_GT(match.share, 0.995) << "the canvas is not on the screen scaled as its pixels";
  EXPECT_EQ(match.x, text_.x + picture.left);  // centred, nothing scrolled
  EXPECT_EQ(match.y, text_.y + picture.top);
  EXPECT_TRUE(picture.width * 10 >= text_.width * 9 || picture.height * 10 >= text_.height * 9)
      << "the picture covers less than 90% of the text area's width and height";
  // A one-pixel line stays at least one pixel wide: the marker's column is yellow.
  const int markerX = match.x + (kFirstMarker * picture.width + kCanvasWidth - 1) / kCanvasWidth;
  EXPECT_TRUE(near(shot.at(markerX, match.y + picture.height / 2), 0xFFFF55))
      << std::hex << shot.at(markerX, match.y + picture.height / 2);
  // Around the picture, the text screen is gone: only black.
  const Area inner{text_.x + 1, text_.y + 1, text_.width - 2, text_.height - 2};
  const auto outsidePicture = [&](const RgbImage& s) {
    int count = 0;
    for (int y = inner.y; y < inner.y + inner.height; ++y) {
      for (int x = inner.x; x < inner.x + inner.width; ++x) {
        const bool inside = x >= match.x - 1 && x <= match.x + picture.width && y >= match.y - 1 &&
                            y <= match.y + picture.height;
        count += !inside && !isBlack(s.at(x, y));
      }
    }
    return count;
  };
  EXPECT_EQ(outsidePicture(shot), 0) << "text left around the chart";

  ASSERT_TRUE(session_->key("Left"));
  ASSERT_TRUE(waitForState("chart 627 2")) << state();
  drawProbeChart(canvas, kFirstMarker - kMarkerStep);
  shot = shootUntil([&](const RgbImage& s) { return matchAt(s, canvas, picture, match.x, match.y) > 0.995; });
  EXPECT_GT(matchAt(shot, canvas, picture, match.x, match.y), 0.995)
      << "the moved marker is not shown in place";
  EXPECT_EQ(outsidePicture(shot), 0);

  ASSERT_TRUE(session_->key("Escape"));
  ASSERT_TRUE(waitForState("text-after")) << state();
  expectCleanTextScreen();
  ASSERT_TRUE(session_->key("Escape"));
  EXPECT_EQ(exitStatus(), 0);
}

// At -fs 12 the canvas is shown in its own width (4:3 would be 4% wider) and stretched down the
// rows; at -fs 20 xterm's largest sixel image (1000x1000 unless set otherwise) bounds it.
INSTANTIATE_TEST_SUITE_P(Fonts, XTermChartFonts,
                         ::testing::Values(FontCase{"Size12", "12", 10, 20},
                                           FontCase{"Size20", "20", 17, 33}),
                         [](const ::testing::TestParamInfo<FontCase>& item) {
                           return std::string(item.param.name);
                         });

// xterm's own font (6x13 cells, a 480x325 text area) is smaller than the canvas: the chart is a
// smaller picture, and no line of it is lost.
TEST_F(XTermChart, ATextAreaSmallerThanTheCanvasShowsTheChartAsASmallerPictureKeepingEveryLine) {
  start({});
  ASSERT_LT(text_.width, kCanvasWidth);
  const int cellWidth = text_.width / 80, cellHeight = text_.height / 25;
  const Picture picture = expectedPicture(80 * cellWidth, 25 * cellHeight, cellWidth, cellHeight);
  ASSERT_LT(picture.width, kCanvasWidth);
  ASSERT_GE(picture.width, kCanvasWidth / 2);
  GraphicsCanvas canvas;
  drawProbeChart(canvas, kFirstMarker);
  ASSERT_TRUE(session_->key("g"));
  ASSERT_TRUE(waitForState("chart 630 1")) << state();
  // Canvas pixels lit whose part of the picture (the pixel covering them, or one beside it) is
  // black on the screen, the picture's top left at (x, y); and picture pixels lit where nothing
  // near their part of the canvas is.
  const auto faults = [&](const RgbImage& s, int x, int y) {
    long lost = 0, stray = 0;
    const auto screenLit = [&](int px, int py) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + px + dx, sy = y + py + dy;
          if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height && !isBlack(s.at(sx, sy))) return true;
        }
      return false;
    };
    for (int cy = 0; cy < kCanvasHeight; ++cy)
      for (int cx = 0; cx < kCanvasWidth; ++cx)
        if (canvas.pixel(cx, cy) != 0 &&
            !screenLit(cx * picture.width / kCanvasWidth, cy * picture.height / kCanvasHeight))
          ++lost;
    for (int py = 0; py < picture.height; ++py)
      for (int px = 0; px < picture.width; ++px) {
        if (isBlack(s.at(x + px, y + py))) continue;
        bool near = false;
        const int cx = px * kCanvasWidth / picture.width, cy = py * kCanvasHeight / picture.height;
        for (int dy = -2; dy <= 3 && !near; ++dy)
          for (int dx = -2; dx <= 3 && !near; ++dx) {
            const int ax = cx + dx, ay = cy + dy;
            near = ax >= 0 && ay >= 0 && ax < kCanvasWidth && ay < kCanvasHeight && canvas.pixel(ax, ay) != 0;
          }
        stray += !near;
      }
    return std::pair<long, long>{lost, stray};
  };
  const auto best = [&](const RgbImage& s) {
    std::pair<long, long> fewest{-1, -1};
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const auto f = faults(s, text_.x + picture.left + dx, text_.y + picture.top + dy);
        if (fewest.first < 0 || f.first + f.second < fewest.first + fewest.second) fewest = f;
      }
    return fewest;
  };
  std::pair<long, long> found;
  const RgbImage shot = shootUntil([&](const RgbImage& s) {
    found = best(s);
    return found.first == 0 && found.second == 0;
  });
  keepShot(shot, "xterm-chart-smaller");
  EXPECT_EQ(found.first, 0) << "lit canvas pixels lost in the smaller picture";
  EXPECT_EQ(found.second, 0) << "picture pixels lit where the canvas is black";

  ASSERT_TRUE(session_->key("Escape"));
  ASSERT_TRUE(waitForState("text-after")) << state();
  expectCleanTextScreen();
  ASSERT_TRUE(session_->key("Escape"));
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
}  // namespace zo::realterm::testing
