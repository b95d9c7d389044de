/*
 * Checks the text side of GraphicsCanvas: glyph shapes, the placing of cells, and what the canvas
 * remembers about text it drew. Rows and columns count from 1, and a cell is 8 pixels wide and 14
 * high, so pixel positions below come from (column - 1) * 8 and (row - 1) * 14. Most tests draw
 * text and then inspect pixels directly; the last one asks textCell, which reports character,
 * colour and the number of pixels changed since.
 */
#include <gtest/gtest.h>

#include <string>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {
namespace {

// Counts the pixels of one colour inside a cell. Row and column start at 1 as in text(), hence the
// subtraction.
int litPixelsInCell(const GraphicsCanvas& canvas, int row, int column, int color) {
  int lit = 0;
  for (int dy = 0; dy < kCellHeight; ++dy)
    for (int dx = 0; dx < kCellWidth; ++dx)
      if (canvas.pixel((column - 1) * kCellWidth + dx, (row - 1) * kCellHeight + dy) == color) ++lit;
  return lit;
}

TEST(CanvasText, EveryCharacterTheChartWritesHasAGlyph) {
  const std::string chartCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-%#:/()<>=+";
  for (const char ch : chartCharacters) {
    GraphicsCanvas canvas;
    canvas.text(5, 10, std::string(1, ch), 15);
    EXPECT_GT(litPixelsInCell(canvas, 5, 10, 15), 0) << "character '" << ch << "'";
  }
}

// Draws the characters side by side in row 1, where they fit within the 80 columns, and compares
// each pair of cells pixel by pixel until a first difference is found.
TEST(CanvasText, DistinctCharactersHaveDistinctGlyphs) {
  const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-%#:/()";
  GraphicsCanvas canvas;
  canvas.text(1, 1, characters, 15);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    for (std::size_t j = i + 1; j < characters.size(); ++j) {
      bool differ = false;
      for (int dy = 0; dy < kCellHeight && !differ; ++dy)
        for (int dx = 0; dx < kCellWidth && !differ; ++dx)
          differ = canvas.pixel(static_cast<int>(i) * 8 + dx, dy) !=
                   canvas.pixel(static_cast<int>(j) * 8 + dx, dy);
      EXPECT_TRUE(differ) << characters[i] << " and " << characters[j];
    }
  }
}

TEST(CanvasText, SpaceAndCharacterZeroAreBlank) {
  GraphicsCanvas canvas;
  // The length is passed because a plain C string would end at the NUL and leave nothing to draw.
  canvas.text(3, 3, std::string("\0 ", 2), 15);
  EXPECT_EQ(litPixelsInCell(canvas, 3, 3, 15), 0);
  EXPECT_EQ(litPixelsInCell(canvas, 3, 4, 15), 0);
}

TEST(CanvasText, CellGridPlacesRowAndColumn) {
  GraphicsCanvas canvas;
  canvas.text(2, 3, "A", 12);  // cell x 16..23, y 14..27
  int inside = 0;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x)
      if (canvas.pixel(x, y) == 12) {
        EXPECT_TRUE(x >= 16 && x <= 23 && y >= 14 && y <= 27) << x << "," << y;
        ++inside;
      }
  EXPECT_GT(inside, 10);
  // The glyph of 'A' in a VGA font: the apex in the middle columns, the bar across, two legs.
  EXPECT_EQ(canvas.pixel(16 + 3, 14 + 2), 12);
  EXPECT_EQ(canvas.pixel(16 + 0, 14 + 7), 12);
  EXPECT_EQ(canvas.pixel(16 + 6, 14 + 7), 12);
  // The gap under the apex: a filled block would pass the checks above but not this one.
  EXPECT_EQ(canvas.pixel(16 + 3, 14 + 4), 0);
}

TEST(CanvasText, PaintsTheCellBackgroundSoNewTextReplacesOld) {
  GraphicsCanvas canvas;
  // Row 2 covers y 14 to 27, so y = 20 runs through the middle of its cells.
  canvas.line(0, 20, 639, 20, 8);  // a grid line through row 2
  canvas.text(2, 1, "8888", 15);
  canvas.text(2, 1, "1.5", 15);
  GraphicsCanvas expected;
  expected.line(0, 20, 639, 20, 8);
  expected.text(2, 1, " ", 15);
  expected.text(2, 1, "1.5", 15);
  // The fourth cell keeps the 8; the three rewritten cells show only the new text.
  for (int x = 0; x < 24; ++x)
    for (int y = 14; y < 28; ++y) EXPECT_EQ(canvas.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
  // The grid line must be gone beneath the three rewritten cells, while x = 40, in column 6 where
  // no text was drawn, still shows it.
  for (int x = 0; x < 24; ++x) EXPECT_NE(canvas.pixel(x, 20), 8) << x;
  EXPECT_EQ(canvas.pixel(40, 20), 8);
  EXPECT_GT(litPixelsInCell(canvas, 2, 4, 15), 10);
}

TEST(CanvasText, OutsideTheGridIsLeftOut) {
  GraphicsCanvas canvas;
  canvas.text(1, 79, "ABCD", 15);
  canvas.text(0, 1, "A", 15);
  canvas.text(26, 1, "A", 15);
  // A falls in column -1, B in column 0 and C in column 1. Characters off the left edge are
  // skipped but still take up their place, so the result equals a lone C drawn in column 1.
  canvas.text(4, -1, "ABC", 15);
  EXPECT_GT(litPixelsInCell(canvas, 1, 79, 15), 0);
  EXPECT_GT(litPixelsInCell(canvas, 1, 80, 15), 0);
  EXPECT_EQ(litPixelsInCell(canvas, 2, 1, 15), 0);  // no wrap to the next row
  // Row 26 must be dropped, not pulled back to the last row.
  EXPECT_EQ(litPixelsInCell(canvas, 25, 1, 15), 0);
  GraphicsCanvas c;
  c.text(4, 1, "C", 15);
  for (int x = 0; x < 16; ++x)
    for (int y = 42; y < 56; ++y) EXPECT_EQ(canvas.pixel(x, y), c.pixel(x, y)) << x << "," << y;
}

TEST(CanvasText, TextCellsTellWhatTextDrewAndHowMuchChangedSince) {
  GraphicsCanvas canvas;
  canvas.text(2, 37, "12.5", 9);
  EXPECT_EQ(canvas.textCell(2, 37), (CanvasTextCell{'1', 9, 0}));
  EXPECT_EQ(canvas.textCell(2, 40), (CanvasTextCell{'5', 9, 0}));
  EXPECT_EQ(canvas.textCell(2, 41), std::nullopt);
  // Column 37 starts at x = 288, so this is the bottom right pixel of the cell. Writing the colour
  // it already has must not count as a change.
  canvas.point(36 * 8 + 7, 14 + 13, 0);  // already 0
  EXPECT_EQ(canvas.textCell(2, 37)->changedPixels, 0);
  // The line crosses the 14 rows of the cell and changes one pixel in each, so the count equals
  // kCellHeight. The neighbouring cell begins one pixel further right and stays at 0.
  canvas.line(36 * 8 + 7, 0, 36 * 8 + 7, 349, 3);  // through the cell's last pixel column
  EXPECT_EQ(canvas.textCell(2, 37), (CanvasTextCell{'1', 9, kCellHeight}));
  EXPECT_EQ(canvas.textCell(2, 38)->changedPixels, 0);
  // Drawing text again replaces the record and starts the count of changed pixels afresh.
  canvas.text(2, 37, "9", 15);
  EXPECT_EQ(canvas.textCell(2, 37), (CanvasTextCell{'9', 15, 0}));
  canvas.clear();
  EXPECT_EQ(canvas.textCell(2, 37), std::nullopt);
  EXPECT_EQ(canvas.textCell(0, 1), std::nullopt);
  EXPECT_EQ(canvas.textCell(1, 81), std::nullopt);
}

}  // namespace
}  // namespace zo::platform
