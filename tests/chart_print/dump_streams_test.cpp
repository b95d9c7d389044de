// The dot-matrix and laser streams against an independent encoding of the same canvases, and
// the rules of their bytes: lengths, framing, the 13 that is sent as 14, where each pixel lands.

#include "zo/chart/print/dump_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "reference_streams.h"
#include "test_canvases.h"

namespace zo::chart {
namespace {

using test::kDotMatrixHeader;
using test::kDotMatrixStart;
using test::kDotMatrixUnit;
using test::kDotMatrixUnits;
using test::kLaserHeader;
using test::kLaserStart;
using test::kLaserUnit;
using test::kLaserUnits;

std::uint8_t byteAt(const std::string& stream, std::size_t offset) {
  return static_cast<std::uint8_t>(stream.at(offset));
}

// The first mismatch, so a failure names the byte rather than printing 30 KB.
std::string firstDifference(const std::string& got, const std::string& want) {
  const auto where = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (where.first == got.end() && where.second == want.end()) return "equal";
  const auto offset = static_cast<std::size_t>(where.first - got.begin());
  return "differ at byte " + std::to_string(offset) + " (sizes " + std::to_string(got.size()) + ", " +
         std::to_string(want.size()) + ")";
}

TEST(DumpStreams, BothStreamsEqualTheIndependentEncodingForEveryCanvas) {
  for (const test::NamedCanvas& item : test::testCanvases()) {
    SCOPED_TRACE(item.name);
    const std::string dotMatrix = encodeDotMatrixPage(item.canvas);
    const std::string laser = encodeLaserPage(item.canvas);
    EXPECT_EQ(firstDifference(dotMatrix, test::referenceDotMatrix(item.canvas)), "equal");
    EXPECT_EQ(firstDifference(laser, test::referenceLaser(item.canvas)), "equal");
    EXPECT_EQ(dotMatrix.size(), 28486u);
    EXPECT_EQ(laser.size(), 33316u);
  }
  EXPECT_EQ(kDotMatrixPageBytes, 28486u);
  EXPECT_EQ(kLaserPageBytes, 33316u);
}

TEST(DumpStreams, AnEmptyScreenIsStillFramedByEveryCommand) {
  const platform::GraphicsCanvas empty;
  const std::string dotMatrix = encodeDotMatrixPage(empty);
  EXPECT_EQ(dotMatrix.substr(0, 3), std::string("\033A\010"));
  EXPECT_EQ(dotMatrix.substr(dotMatrix.size() - 3), std::string("\014\033@"));
  for (std::size_t band = 0; band < kDotMatrixUnits; ++band) {
    const std::string unit = dotMatrix.substr(kDotMatrixStart + band * kDotMatrixUnit, kDotMatrixUnit);
    ASSERT_EQ(unit, std::string("\033K\136\001", 4) + std::string(350, '\0') + "\r\n") << "band " << band;
  }
  const std::string laser = encodeLaserPage(empty);
  EXPECT_EQ(laser.substr(0, 26), std::string("\033E\r\n\033*t75R\r\n\033*r1A\r\n\033&l0C\r\n"));
  EXPECT_EQ(laser.substr(laser.size() - 10), std::string("\033*rB\r\n\033E\r\n"));
  for (std::size_t row = 0; row < kLaserUnits; ++row) {
    const std::string unit = laser.substr(kLaserStart + row * kLaserUnit, kLaserUnit);
    ASSERT_EQ(unit, "\033*b44W" + std::string(44, '\0') + "\r\n") << "row " << row;
  }
}

TEST(DumpStreams, ThirteenIsSentAsFourteenAndNothingElseChanges) {
  for (int value = 0; value < 256; ++value) {
    const auto dots = static_cast<std::uint8_t>(value);
    EXPECT_EQ(sendableDotByte(dots), value == 13 ? 14 : value) << value;
  }
}

// Pixels 5, 6 and 8 of a group make 13: every such byte goes out as 14 and no 13 is left in any
// unit's graphics data (the CR of each unit's end is outside it).
TEST(DumpStreams, GroupsThatMakeThirteenGoOutAsFourteen) {
  for (const test::NamedCanvas& item : test::testCanvases()) {
    if (item.name != "thirteens across" && item.name != "thirteens down") continue;
    SCOPED_TRACE(item.name);
    const std::string dotMatrix = encodeDotMatrixPage(item.canvas);
    const std::string laser = encodeLaserPage(item.canvas);
    int dotMatrixFourteens = 0, laserFourteens = 0;
    for (std::size_t band = 0; band < kDotMatrixUnits; ++band) {
      for (std::size_t i = 0; i < 350; ++i) {
        const std::uint8_t b =
            byteAt(dotMatrix, kDotMatrixStart + band * kDotMatrixUnit + kDotMatrixHeader + i);
        ASSERT_NE(b, 13);
        dotMatrixFourteens += b == 14;
      }
    }
    for (std::size_t row = 0; row < kLaserUnits; ++row) {
      for (std::size_t i = 0; i < 44; ++i) {
        const std::uint8_t b = byteAt(laser, kLaserStart + row * kLaserUnit + kLaserHeader + i);
        ASSERT_NE(b, 13);
        laserFourteens += b == 14;
      }
    }
    if (item.name == "thirteens across") {
      EXPECT_EQ(dotMatrixFourteens, 80 * 350);
      EXPECT_EQ(laserFourteens, 0);
    } else {
      EXPECT_EQ(dotMatrixFourteens, 0);
      EXPECT_EQ(laserFourteens, 640 * 43);  // the top group holds two pixels above the screen
    }
  }
}

// Where a single pixel lands: the left edge of the screen along the top of the paper, the bottom
// edge along its left side; the first pixel of a group in bit 7.
struct PixelCase {
  int x, y;
  std::size_t dotMatrixOffset;
  int dotMatrixByte;
  std::size_t laserOffset;
  int laserByte;
};

TEST(DumpStreams, EachPixelLandsInItsBandColumnAndBit) {
  const PixelCase cases[] = {
      // bottom left: first byte of band 0 / first byte of row 0, top bit
      {0, 349, kDotMatrixStart + kDotMatrixHeader, 128, kLaserStart + kLaserHeader, 128},
      // top left: last column of band 0 / last group of row 0, where y = 0 is the sixth pixel
      {0, 0, kDotMatrixStart + kDotMatrixHeader + 349, 128, kLaserStart + kLaserHeader + 43, 4},
      // eighth pixel of a band / second pixel of a group
      {7, 348, kDotMatrixStart + kDotMatrixHeader + 1, 1, kLaserStart + 7 * kLaserUnit + kLaserHeader, 64},
      // second band / ninth pixel from the bottom starts group 1
      {8, 341, kDotMatrixStart + kDotMatrixUnit + kDotMatrixHeader + 8, 128,
       kLaserStart + 8 * kLaserUnit + kLaserHeader + 1, 128},
      // top right
      {639, 0, kDotMatrixStart + 79 * kDotMatrixUnit + kDotMatrixHeader + 349, 1,
       kLaserStart + 639 * kLaserUnit + kLaserHeader + 43, 4},
      // y = 5 is the first pixel of the top group
      {300, 5, kDotMatrixStart + 37 * kDotMatrixUnit + kDotMatrixHeader + 344, 8,
       kLaserStart + 300 * kLaserUnit + kLaserHeader + 43, 128},
  };
  for (const PixelCase& c : cases) {
    for (int color : {1, 8, 15}) {
      SCOPED_TRACE("pixel " + std::to_string(c.x) + "," + std::to_string(c.y) + " colour " +
                   std::to_string(color));
      platform::GraphicsCanvas canvas;
      canvas.point(c.x, c.y, color);
      const std::string dotMatrix = encodeDotMatrixPage(canvas);
      const std::string laser = encodeLaserPage(canvas);
      EXPECT_EQ(byteAt(dotMatrix, c.dotMatrixOffset), c.dotMatrixByte);
      EXPECT_EQ(byteAt(laser, c.laserOffset), c.laserByte);
      // Exactly one dot in each stream: every other graphics byte is zero.
      EXPECT_EQ(std::count_if(dotMatrix.begin() + kDotMatrixStart, dotMatrix.end() - 3,
                              [](char b) { return b != 0; }),
                80 * 6 + 1);  // Esc K 94 1 and CR LF: six non-zero bytes a band
      EXPECT_EQ(std::count_if(laser.begin() + kLaserStart, laser.end() - 10, [](char b) { return b != 0; }),
                640 * 8 + 1);  // Esc * b 4 4 W and CR LF: eight non-zero bytes a row
    }
  }
}

TEST(DumpStreams, TheUnitBuilderGivesTheUnitsOfThePage) {
  for (const test::NamedCanvas& item : test::testCanvases()) {
    SCOPED_TRACE(item.name);
    const std::string dotMatrix = encodeDotMatrixPage(item.canvas);
    for (int band : {0, 1, 40, 79}) {
      EXPECT_EQ(encodeUnit(kDotMatrixFormat, item.canvas, band),
                dotMatrix.substr(kDotMatrixStart + static_cast<std::size_t>(band) * kDotMatrixUnit,
                                 kDotMatrixUnit));
    }
    const std::string laser = encodeLaserPage(item.canvas);
    for (int row : {0, 1, 320, 639}) {
      EXPECT_EQ(encodeUnit(kLaserFormat, item.canvas, row),
                laser.substr(kLaserStart + static_cast<std::size_t>(row) * kLaserUnit, kLaserUnit));
    }
  }
}

TEST(DumpStreams, DotBytesReadEightPixelsAcrossOrDown) {
  platform::GraphicsCanvas canvas;
  for (int i : {0, 2, 7}) canvas.point(16 + i, 100, 5);  // across: bits 7, 5, 0
  for (int i : {1, 3}) canvas.point(50, 200 - i, 6);     // down: bits 6, 4
  EXPECT_EQ(dotMatrixByte(canvas, 16, 100), 128 + 32 + 1);
  EXPECT_EQ(dotMatrixByte(canvas, 16, 101), 0);
  EXPECT_EQ(laserByte(canvas, 50, 200), 64 + 16);
  EXPECT_EQ(laserByte(canvas, 50, 3), 0);  // reaches above the screen
  canvas.point(50, 0, 1);
  EXPECT_EQ(laserByte(canvas, 50, 3), 16);
  canvas.point(636, 10, 1);  // across past the right edge reads nothing
  EXPECT_EQ(dotMatrixByte(canvas, 636, 10), 128);
}

}  // namespace
}  // namespace zo::chart
