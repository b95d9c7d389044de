#include "term/frame_renderer.h"

#include <algorithm>

#include "zo/platform/cp437.h"

namespace zo::platform::term {
namespace {

// Rewriting up to this many unchanged cells is cheaper than a cursor move over them.
constexpr int kMaxRewrittenGap = 3;

// A row that shows nothing but blanks, whatever their colours.
bool isEmptyRow(const Screen& screen, int row) {
  for (int column = 1; column <= kColumns; ++column) {
    const std::uint8_t ch = screen.at(row, column).ch;
    if (ch != ' ' && ch != 0 && ch != 255) return false;
  }
  return true;
}

constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

}  // namespace

int cursorStyleFor(const CursorShape& shape) {
  // A cell has 8 scan lines on a CGA-sized cursor and 14 on an EGA one.
  const int cellLines = shape.lastLine > 7 || shape.firstLine > 7 ? 14 : 8;
  const bool lowerHalfOnly = shape.firstLine <= shape.lastLine && shape.firstLine * 2 >= cellLines;
  return lowerHalfOnly ? kBlinkingUnderline : kBlinkingBlock;
}

void FrameRenderer::resize(int terminalColumns, int terminalRows) {
  terminalColumns_ = terminalColumns;
  terminalRows_ = terminalRows;
  rowOffset_ = std::max(0, (terminalRows - kRows) / 2);
  columnOffset_ = std::max(0, (terminalColumns - kColumns) / 2);
  visibleRows_ = std::clamp(terminalRows, 1, kRows);
  top_ = std::min(top_, kRows - visibleRows_ + 1);
  leftOut_ = 0;
  invalidate();
}

void FrameRenderer::invalidate() {
  shown_.reset();
  fg_ = bg_ = -1;
  row_ = column_ = 0;
  cursorVisible_ = -1;
  cursorShape_.reset();
}

void FrameRenderer::moveTo(std::string& out, int screenRow, int screenColumn) {
  const int row = terminalRow(screenRow);
  const int column = screenColumn + columnOffset_;
  if (row == row_ && column == column_) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  row_ = row;
  column_ = column;
}

void FrameRenderer::setColors(std::string& out, const Cell& cell) {
  const bool fgChanges = cell.fg != fg_;
  const bool bgChanges = cell.bg != bg_;
  if (!fgChanges && !bgChanges) return;
  out += "\x1b[";
  if (fgChanges) out += sgrForeground(cell.fg, mode_);
  if (fgChanges && bgChanges) out += ";";
  if (bgChanges) out += sgrBackground(cell.bg, mode_);
  out += "m";
  fg_ = cell.fg;
  bg_ = cell.bg;
}

void FrameRenderer::drawRun(std::string& out, const Screen& screen, int row, int first, int last) {
  moveTo(out, row, first);
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.at(row, column);
    setColors(out, cell);
    appendUtf8(out, cp437ToUnicode(cell.ch));
  }
  // Autowrap is off, so after the terminal's last column the cursor stays on it; elsewhere it
  // moved on.
  column_ = last + columnOffset_ < terminalColumns_ ? last + columnOffset_ + 1 : 0;
}

void FrameRenderer::drawCursor(std::string& out, const Screen& screen) {
  if (!screen.cursorVisible) {
    if (cursorVisible_ != 0) out += "\x1b[?25l";
    cursorVisible_ = 0;
    return;
  }
  moveTo(out, screen.cursorRow, screen.cursorColumn);
  if (cursorStyles_ && cursorShape_ != screen.cursorShape) {
    out += "\x1b[" + std::to_string(cursorStyleFor(screen.cursorShape)) + " q";
    cursorShape_ = screen.cursorShape;
  }
  if (cursorVisible_ != 1) out += "\x1b[?25h";
  cursorVisible_ = 1;
}

void FrameRenderer::chooseRows(const Screen& screen) {
  const int cursor =
      screen.cursorVisible && screen.cursorRow >= 1 && screen.cursorRow <= kRows ? screen.cursorRow : 0;
  // The rows shown stay while they still show everything: the left-out row still empty and not
  // the cursor's. A screen that changes row by row so redraws only when it must.
  if (leftOut_ != 0 && leftOut_ != cursor && isEmptyRow(screen, leftOut_) &&
      (cursor == 0 || (cursor >= top_ && cursor <= top_ + visibleRows_)))
    return;
  int top = top_;
  int leftOut = 0;
  // The lowest empty row of a window one row taller than the terminal, holding the cursor.
  const int highestTop = kRows - visibleRows_;
  if (highestTop >= 1) {
    const int windowTop =
        cursor == 0 ? std::min(top_, highestTop)
                    : std::clamp(top_, std::max(1, cursor - visibleRows_), std::min(cursor, highestTop));
    for (int row = windowTop + visibleRows_; row >= windowTop && leftOut == 0; --row) {
      if (row != cursor && isEmptyRow(screen, row)) leftOut = row;
    }
    if (leftOut != 0) top = windowTop;
  }
  // No empty row: the 24 rows that hold the cursor. A hidden cursor marks no place to follow
  // (the main menu leaves it on the bottom row, which would hide its bar): the rows shown then
  // stay as they were.
  if (leftOut == 0 && cursor != 0) top = std::clamp(top_, cursor - visibleRows_ + 1, cursor);
  if (top != top_ || leftOut != leftOut_) {
    top_ = top;
    leftOut_ = leftOut;
    invalidate();
  }
}

std::string FrameRenderer::render(const Screen& screen) {
  std::string out;
  if (visibleRows_ < kRows) chooseRows(screen);
  const bool full = !shown_;
  if (full && (terminalColumns_ != kColumns || terminalRows_ != kRows)) {
    // The space around the PC screen in the PC's border colour, black, as a monitor shows it
    // (terminals erase in the current background).
    out += "\x1b[0;" + sgrBackground(0, mode_) + "m\x1b[H\x1b[J";
    fg_ = -1;
    bg_ = 0;
    row_ = 1;
    column_ = 1;
  }

  std::string cells;
  const int bottom = top_ + visibleRows_ - (leftOut_ != 0 ? 0 : 1);
  for (int row = top_; row <= bottom; ++row) {
    if (row == leftOut_) continue;
    int runStart = 0;
    int runEnd = 0;
    for (int column = 1; column <= kColumns; ++column) {
      if (!full && shown_->at(row, column) == screen.at(row, column)) continue;
      if (runStart != 0 && column - runEnd - 1 > kMaxRewrittenGap) {
        drawRun(cells, screen, row, runStart, runEnd);
        runStart = 0;
      }
      if (runStart == 0) runStart = column;
      runEnd = column;
    }
    if (runStart != 0) drawRun(cells, screen, row, runStart, runEnd);
  }
  // Hide a visible cursor while cells are drawn, so it does not flicker across the screen.
  if (!cells.empty() && cursorVisible_ == 1) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  out += cells;
  drawCursor(out, screen);
  shown_ = screen;
  return out;
}

}  // namespace zo::platform::term
