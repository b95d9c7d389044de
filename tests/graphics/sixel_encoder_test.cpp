#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "sample_chart.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/sixel_encoder.h"

namespace zo::platform {
namespace {

// A small sixel decoder: registers defined by "#n;2;r;g;b" (percent), "#n" selects, '?'..'~' draw six
// pixels of a column, "!n" repeats, '$' returns to the band's start, '-' moves to the next band.
struct DecodedSixel {
  int width = 0;
  int height = 0;
  std::vector<int> registers;  // -1 where no pixel was drawn
  std::array<std::array<int, 3>, 256> palette{};
};

std::optional<DecodedSixel> decodeSixel(const std::string& data) {
  if (data.rfind("\x1bP", 0) != 0 || data.size() < 4 || data.substr(data.size() - 2) != "\x1b\\")
    return std::nullopt;
  std::size_t at = data.find('q');
  if (at == std::string::npos) return std::nullopt;
  ++at;
  const std::size_t end = data.size() - 2;
  // Reads digits from the shared position and stops at the first other byte; with no digit there
  // it returns 0 and does not advance.
  const auto number = [&]() {
    int value = 0;
    while (at < end && std::isdigit(static_cast<unsigned char>(data[at])))
      value = value * 10 + (data[at++] - '0');
    return value;
  };
  DecodedSixel image;
  if (data[at] != '"') return std::nullopt;
  ++at;
  // The first two raster numbers are the pixel aspect ratio, which the comparison does not need;
  // width and height follow.
  number();
  ++at;
  number();
  ++at;
  image.width = number();
  ++at;
  image.height = number();
  image.registers.assign(static_cast<std::size_t>(image.width * image.height), -1);
  int x = 0, band = 0, current = 0;
  while (at < end) {
    const char ch = data[at];
    if (ch == '#') {
      ++at;
      // A definition such as "#5;2;0;0;67" also selects register 5, because the current register
      // is set before the colour is read.
      current = number();
      if (at < end && data[at] == ';') {
        ++at;
        if (number() != 2) return std::nullopt;
        for (int i = 0; i < 3; ++i) {
          ++at;
          image.palette[static_cast<std::size_t>(current)][static_cast<std::size_t>(i)] = number();
        }
      }
    } else if (ch == '$') {
      x = 0;
      ++at;
    } else if (ch == '-') {
      x = 0;
      ++band;
      ++at;
    } else if (ch == '!' || (ch >= '?' && ch <= '~')) {
      int repeat = 1;
      if (ch == '!') {
        ++at;
        repeat = number();
      }
      // For "!12~" the repeat is 12 and '~' - '?' is 63, so twelve columns get all six pixels.
      const int bits = data[at++] - '?';
      if (bits < 0 || bits > 63) return std::nullopt;
      for (int r = 0; r < repeat; ++r, ++x) {
        for (int dy = 0; dy < 6; ++dy) {
          // Clear bits skip the bounds check. At height 350 the last band starts at y 348, so only
          // its two lowest bits may be set.
          if ((bits & (1 << dy)) == 0) continue;
          const int y = band * 6 + dy;
          if (x >= image.width || y >= image.height) return std::nullopt;  // drawn outside the raster
          image.registers[static_cast<std::size_t>(y * image.width + x)] = current;
        }
      }
    } else {
      return std::nullopt;
    }
  }
  return image;
}

// Adding 127 rounds to the nearest percent: 170 gives 17127 / 255 = 67, where plain division would
// give 66.
int percent(std::uint32_t channel) { return static_cast<int>((channel * 100 + 127) / 255); }

// The whole canvas as one opaque image, each pixel drawn as scale x scale terminal pixels.
std::string wholeCanvasSixel(const GraphicsCanvas& canvas, int scale = 1) {
  const PicturePlace place{0, 0, kCanvasWidth * scale, kCanvasHeight * scale};
  return encodeSixelArea(canvas, place, place.rect(), place.rect());
}

void expectDecodesTo(const GraphicsCanvas& canvas, int scale) {
  const std::string sixel = wholeCanvasSixel(canvas, scale);
  const auto image = decodeSixel(sixel);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 640 * scale);
  ASSERT_EQ(image->height, 350 * scale);
  int mismatches = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      if (image->registers[static_cast<std::size_t>(y * image->width + x)] !=
          canvas.pixel(x / scale, y / scale))
        ++mismatches;
  EXPECT_EQ(mismatches, 0);
  for (std::size_t c = 0; c < 16; ++c) {
    bool used = false;
    for (const auto p : canvas.pixels()) used = used || p == c;
    if (!used) continue;
    const std::uint32_t rgb = kPcPalette[c];
    EXPECT_EQ(image->palette[c],
              (std::array<int, 3>{percent(rgb >> 16), percent((rgb >> 8) & 0xFF), percent(rgb & 0xFF)}))
        << "register " << c;
  }
}

TEST(SixelEncoder, ChartDecodesToTheCanvas) { expectDecodesTo(testing::sampleChart(), 1); }

TEST(SixelEncoder, ScaledChartDecodesToEachPixelDoubled) { expectDecodesTo(testing::sampleChart(), 2); }

TEST(SixelEncoder, EveryColourAndTheLastPartialBandSurvive) {
  GraphicsCanvas canvas;
  for (int c = 0; c < 16; ++c) canvas.line(0, 348 - c, 639, 348 - c + 1, c);
  canvas.point(639, 349, 14);
  canvas.point(0, 0, 5);
  expectDecodesTo(canvas, 1);
}

TEST(SixelEncoder, ChartStaysSmall) {
  EXPECT_LT(wholeCanvasSixel(testing::sampleChart()).size(),
            16000u);  // about 12 KB: small enough to redraw per key
  EXPECT_LT(wholeCanvasSixel(GraphicsCanvas{}).size(), 600u);
}

}  // namespace
}  // namespace zo::platform

namespace zo::platform {
namespace {

// A picture smaller than the canvas (xterm's own font: 398x298 for 640x350) loses no line: every
// one-pixel line of the canvas, across and down, shows in the picture, each pixel in the colour
// that covers most of what it covers.
TEST(SmallerPicture, EveryOnePixelLineShowsAndEachPixelTakesTheColourCoveringMostOfIt) {
  const PicturePlace place{0, 0, 398, 298};
  ASSERT_TRUE(place.shrunk());
  for (int step = 0; step < 3; ++step) {
    GraphicsCanvas canvas;
    // One-pixel lines down, three columns apart, starting at each of three offsets; a
    // nearest-pixel picture would drop some of them.
    for (int x = step; x < kCanvasWidth; x += 3) canvas.line(x, 0, x, 20, 9);
    for (int y = 100 + step; y < 340; y += 3) canvas.line(0, y, 20, y, 12);
    for (int x = step; x < kCanvasWidth; x += 3) {
      const int column = x * 398 / 640;
      bool shown = false;
      for (int dx = -1; dx <= 1; ++dx) shown = shown || place.colorAt(canvas, column + dx, 5) == 9;
      EXPECT_TRUE(shown) << "line down at x " << x;
    }
    for (int y = 100 + step; y < 340; y += 3) {
      const int row = y * 298 / 350;
      bool shown = false;
      for (int dy = -1; dy <= 1; ++dy) shown = shown || place.colorAt(canvas, 5, row + dy) == 12;
      EXPECT_TRUE(shown) << "line across at y " << y;
    }
  }
  // Picture pixel (1, 5) covers canvas columns 1-2 of rows 5-6: any drawn pixel draws it, in the
  // colour that covers most of the four.
  GraphicsCanvas canvas;
  canvas.point(1, 5, 4);
  EXPECT_EQ(place.colorAt(canvas, 1, 5), 4);
  canvas.point(2, 5, 4);
  canvas.point(1, 6, 15);
  EXPECT_EQ(place.colorAt(canvas, 1, 5), 4);
  canvas.point(2, 6, 15);
  canvas.point(2, 5, 15);
  EXPECT_EQ(place.colorAt(canvas, 1, 5), 15);
  EXPECT_EQ(place.colorAt(canvas, 3, 5), 0) << "nothing drawn under it: black";
  // Over the canvas's size the picture shows the nearest pixel, as before.
  const PicturePlace larger{0, 0, 1280, 700};
  EXPECT_FALSE(larger.shrunk());
  EXPECT_EQ(larger.colorAt(canvas, 2, 10), 4);
}

// A marker moved on a smaller picture repaints every picture pixel that covers the change.
TEST(SmallerPicture, TheTerminalPixelsOfAChangeCoverEveryPixelItTouches) {
  const PicturePlace place{10, 0, 398, 298};
  const PixelRect canvasRect{101, 50, 102, 51};  // one canvas pixel
  const PixelRect shown = place.onTerminal(canvasRect);
  int covering = 0;
  for (int x = shown.x0 - 3; x < shown.x1 + 3; ++x) {
    const int first = (x - 10) * 640 / 398, end = std::max(first + 1, (x - 10 + 1) * 640 / 398);
    if (first > 101 || end <= 101) continue;
    ++covering;
    EXPECT_TRUE(x >= shown.x0 && x < shown.x1) << x;
  }
  EXPECT_EQ(covering, 1);
  EXPECT_LE(shown.width(), covering + 1) << "a pixel more at most";
  EXPECT_LT(shown.y0, shown.y1);
}

}  // namespace
}  // namespace zo::platform
