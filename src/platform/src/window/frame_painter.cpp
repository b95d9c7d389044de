/*
 * Draws a text screen into a frame of one colour index per pixel, then lays the cursor over it.
 * Each cell is painted whole, background included, so nothing of the previous frame remains. The
 * cursor shape is first converted to scan lines of the 14-line cell.
 */
#include "window/frame_painter.h"

#include <algorithm>

#include "graphics/font8x14.h"

namespace zo::platform::window {

std::optional<CursorLines> cursorScanLines(const CursorShape& shape) {
  int first = shape.firstLine;
  int last = shape.lastLine;
  if (first < 0 || last < 0 || first > last) return std::nullopt;
  if (first <= 7 && last <= 7) {
    // Rounded to the nearest line: the underline 6-7 becomes 11-12, the EGA's own underline.
    first = (first * kCellHeight + 4) / 8;
    last = (last * kCellHeight + 4) / 8;
  }
  if (first >= kCellHeight) return std::nullopt;
  // Here 11-20 becomes 11-13, the last line of the cell.
  return CursorLines{first, std::min(last, kCellHeight - 1)};
}

void paintText(const Screen& screen, bool cursorOn, Frame& frame) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      // Masked to the 16 colours.
      const std::uint8_t fg = cell.fg & 15;
      const std::uint8_t bg = cell.bg & 15;
      const int x0 = (column - 1) * kCellWidth;
      const int y0 = (row - 1) * kCellHeight;
      for (int line = 0; line < kCellHeight; ++line) {
        const std::uint8_t bits = kFont8x14[cell.ch][line];
        std::uint8_t* out = &frame[static_cast<std::size_t>((y0 + line) * kCanvasWidth + x0)];
        // The font's high bit is the leftmost pixel.
        for (int bit = 0; bit < kCellWidth; ++bit) out[bit] = (bits & (0x80 >> bit)) != 0 ? fg : bg;
      }
    }
  }
  if (!screen.cursorVisible || !cursorOn) return;
  const std::optional<CursorLines> lines = cursorScanLines(screen.cursorShape);
  // The position may come unchecked from a message; outside the screen it would index past the
  // cells and the frame.
  if (!lines || screen.cursorRow < 1 || screen.cursorRow > kRows || screen.cursorColumn < 1 ||
      screen.cursorColumn > kColumns)
    return;
  const std::uint8_t color = screen.at(screen.cursorRow, screen.cursorColumn).fg & 15;
  const int x0 = (screen.cursorColumn - 1) * kCellWidth;
  const int y0 = (screen.cursorRow - 1) * kCellHeight;
  for (int line = lines->first; line <= lines->last; ++line) {
    std::uint8_t* out = &frame[static_cast<std::size_t>((y0 + line) * kCanvasWidth + x0)];
    std::fill(out, out + kCellWidth, color);
  }
}

}  // namespace zo::platform::window
