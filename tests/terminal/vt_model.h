#pragma once
// A tiny terminal for tests: interprets the bytes the renderer emits (cursor moves, SGR
// colours, text, erase, cursor visibility and style) on an 80x25 grid of PC cells, so a test
// can check that old frame + emitted bytes = new frame.

#include <string>
#include <string_view>
#include <vector>

#include "term/palette.h"
#include "zo/platform/cp437.h"
#include "zo/platform/screen.h"

namespace zo::platform::term::testing {

class VtModel {
 public:
  VtModel(int columns = kColumns, int rows = kRows);

  void feed(std::string_view bytes);

  // The 80x25 corner as a Screen (cursor included).
  Screen screen() const;
  // The 80x25 cells from the terminal's cell (1 + rowShift, 1 + columnShift) on; rows beyond the
  // terminal stay as a Screen's default. The cursor as the screen's row and column.
  Screen screenAt(int rowShift, int columnShift) const;
  const Cell& cell(int row, int column) const;
  int cursorStyle() const { return cursorStyle_; }
  int syncBegins() const { return syncBegins_; }
  int syncEnds() const { return syncEnds_; }
  bool blankBeyond(int fromColumn, int fromRow) const;  // cells beyond the corner in default colours
  // Every cell outside the given block a blank on the PC's black.
  bool blackOutside(int firstRow, int firstColumn, int lastRow, int lastColumn) const;

 private:
  void csi(std::string_view params, char intermediate, char final, bool privateMode);
  void sgr(std::string_view params);
  void put(char32_t cp);

  int columns_, rows_;
  std::vector<Cell> grid_;
  int row_ = 1, column_ = 1;
  int fg_ = 16, bg_ = 16;  // the terminal's own colours
  bool cursorVisible_ = true;
  int cursorStyle_ = 0;
  int syncBegins_ = 0, syncEnds_ = 0;
};

}  // namespace zo::platform::term::testing
