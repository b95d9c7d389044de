// The window's picture: the text screen drawn with the 8x14 font and the cursor's scan lines,
// the 4:3 area in a window of any size, the cell under the mouse, and the tone's samples.

#include <gtest/gtest.h>

#include <string>

#include "graphics/font8x14.h"
#include "test_name.h"
#include "window/frame_painter.h"
#include "window/picture_area.h"
#include "window/tone_samples.h"

namespace zo::platform::window {
namespace {

// One cursor shape, as its first and last line, with the scan lines expected in the 14-line cell,
// or nullopt where no cursor is to be drawn.
struct CursorCase {
  std::string name;
  CursorShape shape;
  std::optional<CursorLines> lines;
};

const CursorCase kCursors[] = {
    {"the thin underline of a CGA cell is the EGA underline", {6, 7}, CursorLines{11, 12}},
    {"the line editor's block", {1, 7}, CursorLines{2, 12}},
    {"a whole CGA cell", {0, 7}, CursorLines{0, 12}},
    {"lines of a 14-line cell stay", {0, 13}, CursorLines{0, 13}},
    {"the EGA's own underline", {11, 12}, CursorLines{11, 12}},
    {"a last line past the cell is clipped", {8, 20}, CursorLines{8, 13}},
    {"first after last shows none", {7, 6}, std::nullopt},
    {"a first line past the cell shows none", {14, 15}, std::nullopt},
    {"negative shows none", {-1, 7}, std::nullopt},
};

class CursorScanLines : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorScanLines, ScaleToTheFourteenLineCell) {
  EXPECT_EQ(cursorScanLines(GetParam().shape), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CursorScanLines, ::testing::ValuesIn(kCursors),
                         test::nameBy(&CursorCase::name));

// The pixels of one cell as the font draws its character in fg on bg.
bool cellShows(const Frame& frame, int row, int column, std::uint8_t ch, int fg, int bg) {
  for (int line = 0; line < 14; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      // The font's high bit is the leftmost pixel: bit 0 tests 0x80, bit 7 tests 0x01.
      const int expected = (kFont8x14[ch][line] & (0x80 >> bit)) != 0 ? fg : bg;
      // Rows and columns count from 1, the frame from 0 with 640 pixels a line. Row 3, column 5
      // starts at 28 * 640 + 32 = 17952.
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 14 + line) * 640 + (column - 1) * 8 + bit);
      if (frame[at] != expected) return false;
    }
  }
  return true;
}

TEST(PaintText, EveryCellIsItsGlyphInItsColours) {
  Screen screen;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      // The character code runs on from row to row, so the screen goes through all 256 glyphs. Row
      // 1, column 2 holds character 82 in colour 2 on colour 1.
      screen.at(r, c) = Cell{static_cast<std::uint8_t>((r * 80 + c) % 256), static_cast<std::uint8_t>(c % 16),
                             static_cast<std::uint8_t>(r % 16)};
    }
  }
  Frame frame{};
  paintText(screen, true, frame);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      ASSERT_TRUE(cellShows(frame, r, c, cell.ch, cell.fg, cell.bg)) << "row " << r << " column " << c;
    }
  }
}

TEST(PaintText, TheCursorCoversItsScanLinesInTheCellsForegroundWhileOn) {
  Screen screen;
  screen.at(3, 5) = Cell{'A', 14, 1};
  screen.cursorRow = 3;
  screen.cursorColumn = 5;
  screen.cursorVisible = true;
  screen.cursorShape = {6, 7};
  Frame on{}, off{};
  paintText(screen, true, on);
  paintText(screen, false, off);
  // The frame without the cursor is checked against the font first, because it then serves as the
  // reference for the lines the cursor must leave alone.
  EXPECT_TRUE(cellShows(off, 3, 5, 'A', 14, 1));
  for (int line = 0; line < 14; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const std::size_t at = static_cast<std::size_t>((2 * 14 + line) * 640 + 4 * 8 + bit);
      if (line == 11 || line == 12) {
        EXPECT_EQ(on[at], 14) << line;
      } else {
        EXPECT_EQ(on[at], off[at]) << line;
      }
    }
  }
  // With the cursor hidden, the on phase must change nothing, so the whole frames are compared,
  // not just the one cell.
  screen.cursorVisible = false;
  Frame hidden{};
  paintText(screen, true, hidden);
  EXPECT_EQ(hidden, off);
}

struct AreaCase {
  std::string name;
  int width, height;
  Area area;
};

// For 1920 x 1080 the height decides: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 to
// the left. Widths round to the nearest pixel: 933.3 gives 933, 666.7 gives 667.
const AreaCase kAreas[] = {
    {"exactly 4 by 3", 640, 480, {0, 0, 640, 480}},
    {"wide: bars left and right", 1920, 1080, {240, 0, 1440, 1080}},
    {"tall: bars above and below", 800, 1000, {0, 200, 800, 600}},
    {"twice the lines", 933, 700, {0, 0, 933, 700}},
    {"odd sizes centred", 801, 500, {67, 0, 667, 500}},
    {"nothing to draw in", 0, 480, {0, 0, 0, 0}},
};

class PictureArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PictureArea, IsTheLargestCentredFourByThree) {
  EXPECT_EQ(pictureArea(GetParam().width, GetParam().height), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Windows, PictureArea, ::testing::ValuesIn(kAreas), test::nameBy(&AreaCase::name));

TEST(CellAt, MapsWindowPointsToTextCells) {
  const Area area{240, 0, 1440, 1080};  // 2.25 window pixels a canvas pixel across
  EXPECT_EQ(cellAt(area, 240, 0), (CellPosition{1, 1}));
  // The last pixel inside the area: 1439 / 2.25 = 639.6 is canvas x 639, still column 80. Window x
  // 1680 is the first one outside.
  EXPECT_EQ(cellAt(area, 240 + 1439, 1079), (CellPosition{25, 80}));
  EXPECT_EQ(cellAt(area, 240 + 18, 0), (CellPosition{1, 2}));  // canvas x 8
  EXPECT_EQ(cellAt(area, 240 + 17, 0), (CellPosition{1, 1}));  // canvas x 7.6
  EXPECT_EQ(cellAt(area, 239, 500), std::nullopt);             // the bar beside the picture
  EXPECT_EQ(cellAt(area, 1680, 500), std::nullopt);
}

TEST(SquareWave, HasTheTonesFrequencyAndLength) {
  const std::vector<std::int16_t> wave = squareWave(999, 1.0, 44100, 1000);
  ASSERT_EQ(wave.size(), 44100u);
  int changes = 0;
  for (std::size_t i = 1; i < wave.size(); ++i) changes += wave[i] != wave[i - 1];
  // A square wave changes sign twice a cycle. The tolerance of 1 allows for where the second
  // begins and ends.
  EXPECT_NEAR(changes, 2 * 999, 1);
  for (const std::int16_t sample : wave) ASSERT_TRUE(sample == 1000 || sample == -1000);
  // One clock tick of the refusal tone.
  EXPECT_EQ(squareWave(999, 1 / 18.2, 44100).size(), 2423u);
  // A frequency of 20 gives no samples even for a full second, and a length of 0 gives none at any
  // pitch tried here.
  EXPECT_TRUE(squareWave(20, 1.0, 44100).empty());
  EXPECT_TRUE(squareWave(999, 0, 44100).empty());
}

}  // namespace
}  // namespace zo::platform::window
