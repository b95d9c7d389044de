#pragma once
// Keeps the frame the terminal shows and turns the next frame into the fewest bytes that
// bring it there: only changed runs of cells, colour codes only when the colour changes, the
// cursor's place, shape and visibility only when they change. Pure: frames in, bytes out.
// In a larger terminal the 80x25 screen stands in the middle, on black. A terminal of 24 rows leaves out
// a row with nothing on it (the lowest such), so that every row that holds something shows;
// a screen with no empty row shows the 24 rows that hold the cursor (the row being typed on or
// waited at).

#include <optional>
#include <string>

#include "term/palette.h"
#include "zo/platform/screen.h"

namespace zo::platform::term {

class FrameRenderer {
 public:
  explicit FrameRenderer(ColorMode mode) : mode_(mode) {}

  std::string render(const Screen& screen);

  // The terminal's picture is unknown (first frame, back from a shell command, a picture drawn
  // over it): the next render draws every cell, and blanks what lies beyond 80x25 of a
  // larger terminal in black.
  void invalidate();
  // The terminal has a new size; the next render draws everything.
  void resize(int terminalColumns, int terminalRows);
  ColorMode colorMode() const { return mode_; }
  void setColorMode(ColorMode mode) {
    mode_ = mode;
    invalidate();
  }
  // Whether the cursor's style follows its shape; without, the terminal's own style is left
  // as it is (a terminal that cannot say its style could not have it back).
  void setCursorStyles(bool follow) { cursorStyles_ = follow; }

  // Where the last render put the screen: terminal row = screen row + rowShift(), less one
  // below the left-out row; terminal column = screen column + columnShift().
  int rowShift() const { return rowOffset_ - (top_ - 1); }
  int columnShift() const { return columnOffset_; }
  // The empty row the last render left out; 0 when none is.
  int leftOutRow() const { return leftOut_; }
  int terminalRow(int screenRow) const {
    return screenRow + rowShift() - (leftOut_ != 0 && screenRow > leftOut_ ? 1 : 0);
  }

 private:
  void moveTo(std::string& out, int row, int column);
  void setColors(std::string& out, const Cell& cell);
  void drawRun(std::string& out, const Screen& screen, int row, int first, int last);
  void drawCursor(std::string& out, const Screen& screen);
  // Chooses the rows a terminal of fewer rows than the screen shows for this screen.
  void chooseRows(const Screen& screen);

  ColorMode mode_;
  std::optional<Screen> shown_;  // what the terminal shows; none after invalidate()
  int terminalColumns_ = kColumns;
  int terminalRows_ = kRows;
  int rowOffset_ = 0;  // terminal rows above the screen's first row shown
  int columnOffset_ = 0;
  int visibleRows_ = kRows;
  int top_ = 1;      // the screen's first row shown
  int leftOut_ = 0;  // an empty row left out between top_ and the last row shown; 0 when none
  // What the terminal's state is known to be; -1 / 0 when unknown.
  int fg_ = -1;
  int bg_ = -1;
  int row_ = 0;
  int column_ = 0;
  int cursorVisible_ = -1;
  std::optional<CursorShape> cursorShape_;
  bool cursorStyles_ = true;
};

// DECSCUSR style for a cursor of the given scan lines: a block, or an underline for a cursor
// that covers only the lower half of the cell.
int cursorStyleFor(const CursorShape& shape);

}  // namespace zo::platform::term
