/*
 * Plays a stream of terminal output onto a grid of cells, so a test can compare what a terminal
 * would show with the screen it expects. feed splits the bytes into control sequences and UTF-8
 * characters; csi and sgr change the cursor, colours and modes, and put writes a character with
 * the state they left. Cursor and colours carry over from one feed to the next, so the order of
 * calls matters. Input outside the small expected set is mostly reported as a test failure.
 */
#include "vt_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zo::platform::term::testing {
namespace {

// The terminal's own colours, which are none of the PC's (a white background, say).
constexpr std::uint8_t kTerminalDefault = 16;
constexpr Cell kDefaultCell{' ', kTerminalDefault, kTerminalDefault};

// An empty field counts as 0, so "" gives {0} and "5;" gives {5, 0}. The result is never empty,
// which csi relies on when it reads v[0].
std::vector<int> numbers(std::string_view params) {
  std::vector<int> values;
  std::string current;
  for (char c : params) {
    if (c == ';') {
      values.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
      current.clear();
    } else {
      current += c;
    }
  }
  values.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
  return values;
}

int pcColorOfRgb(int r, int g, int b) {
  for (int c = 0; c < 16; ++c) {
    if (pcColorRgb(c) == Rgb{r, g, b}) return c;
  }
  ADD_FAILURE() << "colour outside the PC palette: " << r << "," << g << "," << b;
  return 0;
}

// Searches the palette mapping backwards; if two PC colours shared an index, the lower one would
// be returned.
int pcColorOf256(int index) {
  for (int c = 0; c < 16; ++c) {
    if (nearest256(c) == index) return c;
  }
  ADD_FAILURE() << "colour outside the PC palette: 256-colour " << index;
  return 0;
}

int pcColorOfAnsi(int ansi, bool bright) {
  for (int c = 0; c < 16; ++c) {
    if (ansiColorOf(c) == ansi && isBright(c) == bright) return c;
  }
  return 0;
}

}  // namespace

// Cells start as '?', which neither blackOutside nor blankBeyond accepts, so a cell that was never
// drawn or erased is noticed.
VtModel::VtModel(int columns, int rows)
    : columns_(columns), rows_(rows), grid_(static_cast<std::size_t>(columns * rows), Cell{'?', 15, 4}) {}

// Rows and columns count from 1 and must lie in the grid: with 80 columns, row 2, column 3 is
// index 82.
const Cell& VtModel::cell(int row, int column) const {
  return grid_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

Screen VtModel::screen() const {
  Screen s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) s.at(r, c) = cell(r, c);
  }
  s.cursorRow = row_;
  s.cursorColumn = column_;
  s.cursorVisible = cursorVisible_;
  return s;
}

// The cursor moves back by the same shift: with rowShift 5, terminal row 6 becomes screen row 1.
// It is not clamped, so it can lie outside the screen.
Screen VtModel::screenAt(int rowShift, int columnShift) const {
  Screen s;
  for (int r = 1; r <= kRows; ++r) {
    if (r + rowShift < 1 || r + rowShift > rows_) continue;
    for (int c = 1; c <= kColumns; ++c) s.at(r, c) = cell(r + rowShift, c + columnShift);
  }
  s.cursorRow = row_ - rowShift;
  s.cursorColumn = column_ - columnShift;
  s.cursorVisible = cursorVisible_;
  return s;
}

bool VtModel::blackOutside(int firstRow, int firstColumn, int lastRow, int lastColumn) const {
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= columns_; ++c) {
      const bool inside = r >= firstRow && r <= lastRow && c >= firstColumn && c <= lastColumn;
      // The foreground is not compared, as a blank shows only its background.
      if (!inside && (cell(r, c).ch != ' ' || cell(r, c).bg != 0)) return false;
    }
  }
  return true;
}

bool VtModel::blankBeyond(int fromColumn, int fromRow) const {
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= columns_; ++c) {
      // Either bound is enough: with (81, 26), both row 1, column 81 and row 26, column 1 are
      // checked.
      if ((c >= fromColumn || r >= fromRow) && !(cell(r, c) == kDefaultCell)) return false;
    }
  }
  return true;
}

void VtModel::put(char32_t cp) {
  const auto ch = unicodeToCp437(cp);
  ASSERT_TRUE(ch.has_value()) << "character outside code page 437: " << static_cast<long>(cp);
  grid_[static_cast<std::size_t>((row_ - 1) * columns_ + (column_ - 1))] =
      Cell{*ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (column_ < columns_) ++column_;  // autowrap is off: the last column keeps the cursor
}

void VtModel::sgr(std::string_view params) {
  const std::vector<int> v = numbers(params);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const int p = v[i];
    if (p == 0) {
      fg_ = kDefaultCell.fg;
      bg_ = kDefaultCell.bg;
    } else if ((p == 38 || p == 48) && i + 4 < v.size() && v[i + 1] == 2) {
      (p == 38 ? fg_ : bg_) = pcColorOfRgb(v[i + 2], v[i + 3], v[i + 4]);
      // Skips the mode and the three components; otherwise a component of 0 would be taken for a
      // reset.
      i += 4;
    } else if ((p == 38 || p == 48) && i + 2 < v.size() && v[i + 1] == 5) {
      (p == 38 ? fg_ : bg_) = pcColorOf256(v[i + 2]);
      i += 2;
    } else if (p >= 30 && p <= 37) {
      fg_ = pcColorOfAnsi(p - 30, false);
    } else if (p >= 90 && p <= 97) {
      fg_ = pcColorOfAnsi(p - 90, true);
    } else if (p >= 40 && p <= 47) {
      bg_ = pcColorOfAnsi(p - 40, false);
    } else if (p >= 100 && p <= 107) {
      bg_ = pcColorOfAnsi(p - 100, true);
    } else {
      ADD_FAILURE() << "unexpected SGR parameter " << p;
    }
  }
}

void VtModel::csi(std::string_view params, char intermediate, char final, bool privateMode) {
  const std::vector<int> v = numbers(params);
  if (privateMode && (final == 'h' || final == 'l')) {
    for (int mode : v) {
      if (mode == 25) cursorVisible_ = final == 'h';
      if (mode == 2026) (final == 'h' ? syncBegins_ : syncEnds_)++;
    }
    return;
  }
  switch (final) {
    case 'H':
      // A missing or zero parameter means 1, and clamping keeps later writes inside the grid: row
      // 999 of 25 becomes 25.
      row_ = std::clamp(v.size() > 0 && v[0] > 0 ? v[0] : 1, 1, rows_);
      column_ = std::clamp(v.size() > 1 && v[1] > 0 ? v[1] : 1, 1, columns_);
      return;
    case 'm':
      sgr(params);
      return;
    case 'K':
      // Erasing takes the current background, includes the cursor's own cell and leaves the cursor
      // in place.
      for (int c = column_; c <= columns_; ++c) {
        grid_[static_cast<std::size_t>((row_ - 1) * columns_ + (c - 1))] =
            Cell{' ', 7, static_cast<std::uint8_t>(bg_)};
      }
      return;
    case 'J':
      for (std::size_t i = static_cast<std::size_t>((row_ - 1) * columns_ + (column_ - 1)); i < grid_.size();
           ++i) {
        grid_[i] = Cell{' ', 7, static_cast<std::uint8_t>(bg_)};
      }
      return;
    case 'q':
      if (intermediate == ' ') {
        cursorStyle_ = v[0];
        return;
      }
      break;
    default:
      break;
  }
  ADD_FAILURE() << "unexpected control sequence ending in " << final;
}

// Each call must hold whole sequences and characters, since no partial input is kept. A failed
// assertion here drops the rest of the bytes.
void VtModel::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      ASSERT_LT(i + 1, bytes.size());
      ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences expected";
      std::size_t j = i + 2;
      const bool privateMode = j < bytes.size() && bytes[j] == '?';
      if (privateMode) ++j;
      const std::size_t start = j;
      while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) ++j;
      const std::string_view params = bytes.substr(start, j - start);
      char intermediate = 0;
      if (j < bytes.size() && bytes[j] == ' ') intermediate = bytes[j++];
      ASSERT_LT(j, bytes.size());
      csi(params, intermediate, bytes[j], privateMode);
      i = j + 1;
    } else if (b < 0x20) {
      FAIL() << "unexpected control byte " << int{b};
    } else {
      const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // The mask keeps the lead byte's payload bits: for E2 96 88 the length is 3, the mask 0x0F,
      // and the result 0x2588.
      char32_t cp = length == 1 ? b : b & (0x3Fu >> (length - 1));
      for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      put(cp);
      i += length;
    }
  }
}

}  // namespace zo::platform::term::testing
