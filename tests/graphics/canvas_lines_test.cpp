/*
 * Draws lines, rectangles and points on a GraphicsCanvas and reads the pixels back to check
 * exactly which ones changed. The shape tests gather the pixels of the drawn colour into a set, so
 * both missing and surplus pixels fail. The later tests cover coordinates off the screen, the
 * range of colours and the generation counter, which must move only when a pixel really changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Scans the whole canvas, so stray pixels far from the shape are found too. Pass a colour other
// than the background: a new canvas is filled with 0, and asking for 0 would return nearly
// everything.
PixelSet pixelsOfColor(const GraphicsCanvas& canvas, int color) {
  PixelSet found;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x)
      if (canvas.pixel(x, y) == color) found.insert({x, y});
  return found;
}

// The expected pixels may be listed in any order, since the test turns them into a set before
// comparing.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> expected;
};

// GoogleTest finds this by argument lookup and uses it to print a failing case; without it the
// struct would appear as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LinePixels : public ::testing::TestWithParam<LineCase> {};

// Each direction gets its own canvas, otherwise the second line would be hidden by the first.
// Swapping the ends must not move a pixel, so the rule for exact halves cannot depend on which end
// is given first.
TEST_P(LinePixels, DrawsExactlyTheseAndTheSameWhenReversed) {
  const LineCase& c = GetParam();
  const PixelSet expected(c.expected.begin(), c.expected.end());
  GraphicsCanvas forward;
  forward.line(c.x1, c.y1, c.x2, c.y2, 9);
  EXPECT_EQ(pixelsOfColor(forward, 9), expected);
  GraphicsCanvas reversed;
  reversed.line(c.x2, c.y2, c.x1, c.y1, 9);
  EXPECT_EQ(pixelsOfColor(reversed, 9), expected);
}

// The longer axis advances one pixel at a time and the other coordinate is rounded. For
// ShallowDescending the ideal y falls by a third per column: 20, 19.67, 19.33, 19, 18.67, 18.33,
// 18, which rounds to 20, 20, 19, 19, 19, 18, 18. Clipped cases list just the part on screen,
// whose last pixel is (639, 349).
INSTANTIATE_TEST_SUITE_P(
    Table, LinePixels,
    ::testing::Values(LineCase{"SinglePoint", 5, 7, 5, 7, {{5, 7}}},
                      LineCase{"Horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
                      LineCase{"Vertical", 4, 10, 4, 6, {{4, 6}, {4, 7}, {4, 8}, {4, 9}, {4, 10}}},
                      LineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                      LineCase{"AntiDiagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
                      // Ideal y at x = 1..3 is 0.25, 0.5, 0.75: the exact half goes towards the left end.
                      LineCase{"ShallowWithHalf", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
                      LineCase{"ShallowDescending",
                               10,
                               20,
                               16,
                               18,
                               {{10, 20}, {11, 20}, {12, 19}, {13, 19}, {14, 19}, {15, 18}, {16, 18}}},
                      // Ideal x at y = 1..4 is 0.4, 0.8, 1.2, 1.6.
                      LineCase{"Steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
                      LineCase{"SteepLeftward", 7, 0, 5, 5, {{7, 0}, {7, 1}, {6, 2}, {6, 3}, {5, 4}, {5, 5}}},
                      LineCase{"ClippedAtLeftEdge", -3, 2, 1, 2, {{0, 2}, {1, 2}}},
                      LineCase{"ClippedAtBottomRight", 638, 348, 642, 352, {{638, 348}, {639, 349}}},
                      LineCase{"WhollyOutside", -10, -5, -1, -1, {}}),
    [](const ::testing::TestParamInfo<LineCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Cutting the ends to the screen edge and then drawing between the rounded cut points could shift
// pixels; the visible part must match the full line.
TEST(CanvasLine, ClippedLongLineKeepsTheSlopeOfTheWholeLine) {
  GraphicsCanvas clipped;
  clipped.line(-1000, 0, 1000, 100, 3);
  // x = 0 is 1000 steps along a 2000-step line rising 100: y is 50 there.
  EXPECT_EQ(clipped.pixel(0, 50), 3);
  EXPECT_EQ(clipped.pixel(0, 49), 0);
  // One pixel for each column: at x = 639 the ideal y is 81.95, so the line never leaves through
  // the bottom.
  EXPECT_EQ(pixelsOfColor(clipped, 3).size(), 640u);
}

// The distance between the ends is 4294967295, which does not fit a 32-bit int, so differences
// must be worked out in a wider type. The drawing must also finish in reasonable time, which
// stepping through four billion off-screen pixels would not.
TEST(CanvasLine, HugeCoordinatesDoNotOverflow) {
  GraphicsCanvas canvas;
  // The lowest int is written as a subtraction because 2147483648 by itself is too large for an
  // int literal.
  canvas.line(2147483647, 10, -2147483647 - 1, 10, 5);
  EXPECT_EQ(pixelsOfColor(canvas, 5).size(), 640u);
  canvas.line(3, 2147483647, 3, -2147483647 - 1, 6);
  EXPECT_EQ(canvas.pixel(3, 0), 6);
  EXPECT_EQ(canvas.pixel(3, 349), 6);
  GraphicsCanvas diagonal;
  diagonal.line(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 2);
  EXPECT_EQ(diagonal.pixel(0, 0), 2);
  EXPECT_EQ(diagonal.pixel(349, 349), 2);
  // Here y equals x all along, so the height of 350 rows ends the visible part before the width
  // does.
  EXPECT_EQ(pixelsOfColor(diagonal, 2).size(), 350u);
}

// The corners come as top-left first, bottom-right first, and bottom-left first; all three must
// give the same outline.
TEST(CanvasRectangle, DrawsOnlyTheOutlineWhicheverCornersAreGiven) {
  for (const auto& [x1, y1, x2, y2] :
       std::vector<std::array<int, 4>>{{2, 3, 6, 5}, {6, 5, 2, 3}, {2, 5, 6, 3}}) {
    GraphicsCanvas canvas;
    canvas.rectangle(x1, y1, x2, y2, 7);
    // Two sides of five pixels and two single pixels between them. The inner pixels (3,4), (4,4)
    // and (5,4) must stay unset.
    const PixelSet expected{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {2, 4},
                            {6, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}};
    EXPECT_EQ(pixelsOfColor(canvas, 7), expected);
  }
}

TEST(CanvasRectangle, ChartFrameRunsAlongTheScreenEdges) {
  GraphicsCanvas canvas;
  canvas.rectangle(0, 1, 639, 349, 7);
  EXPECT_EQ(canvas.pixel(0, 0), 0);
  EXPECT_EQ(canvas.pixel(0, 1), 7);
  EXPECT_EQ(canvas.pixel(639, 1), 7);
  EXPECT_EQ(canvas.pixel(639, 349), 7);
  EXPECT_EQ(canvas.pixel(320, 349), 7);
  EXPECT_EQ(canvas.pixel(320, 200), 0);
  // The frame covers rows 1 to 349. The two horizontal sides take 640 pixels each, and the
  // vertical ones add the 347 rows between them, so corners are not counted twice.
  EXPECT_EQ(pixelsOfColor(canvas, 7).size(), 2u * 640 + 2u * 347);
}

// The canvas is filled with 4 first, so a 0 read from outside cannot be mistaken for a real pixel.
// In a buffer stored row by row, an unchecked (640, 0) would land on (0, 1) and read 4.
TEST(CanvasPoint, OutsideIsIgnoredAndReadsZero) {
  GraphicsCanvas canvas;
  canvas.clear(4);
  const auto before = canvas.pixels();
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {640, 0}, {0, 350}, {9999, -9999}}) {
    canvas.point(x, y, 15);
    EXPECT_EQ(canvas.pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(canvas.pixels(), before);
  EXPECT_EQ(canvas.pixel(0, 0), 4);
  EXPECT_EQ(canvas.pixel(639, 349), 4);
}

TEST(CanvasPoint, ColourKeepsItsLowFourBits) {
  GraphicsCanvas canvas;
  canvas.point(1, 1, 15);
  // 19 is 10011 in binary; its low four bits are 0011, which is 3.
  canvas.point(2, 1, 16 + 3);
  EXPECT_EQ(canvas.pixel(1, 1), 15);
  EXPECT_EQ(canvas.pixel(2, 1), 3);
}

// Tests compare generations by order, not by exact steps, so one call may raise the number by more
// than one.
TEST(CanvasGeneration, CountsChangesOnly) {
  GraphicsCanvas canvas;
  const auto start = canvas.generation();
  canvas.point(5, 5, 0);  // already 0
  canvas.point(-1, 5, 3);
  EXPECT_EQ(canvas.generation(), start);
  canvas.point(5, 5, 3);
  EXPECT_GT(canvas.generation(), start);
  const auto afterPoint = canvas.generation();
  canvas.line(5, 5, 5, 5, 3);
  EXPECT_EQ(canvas.generation(), afterPoint);
  canvas.line(0, 0, 10, 0, 2);
  EXPECT_GT(canvas.generation(), afterPoint);
  const auto afterLine = canvas.generation();
  canvas.text(10, 10, "A", 7);
  EXPECT_GT(canvas.generation(), afterLine);
  const auto afterText = canvas.generation();
  // Text repaints the background of its cells as well as the glyph, yet drawing the same text
  // again must count as no change.
  canvas.text(10, 10, "A", 7);
  EXPECT_EQ(canvas.generation(), afterText);
  canvas.clear();
  EXPECT_GT(canvas.generation(), afterText);
}

}  // namespace
}  // namespace zo::platform
