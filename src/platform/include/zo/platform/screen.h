#pragma once
// The 80x25 text screen as a model: cells of code page 437 characters in PC colours,
// and the cursor. Backends present it; they never change it.

#include <array>
#include <cstdint>

namespace zo::platform {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t fg = 7;    // PC colour 0-15
  std::uint8_t bg = 0;    // PC colour 0-15
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorShape {
  int firstLine = 6;  // scan lines of the character cell, 0 = top
  int lastLine = 7;
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

struct Screen {
  std::array<Cell, kRows * kColumns> cells{};
  int cursorRow = 1;  // 1-based, as the programs count
  int cursorColumn = 1;
  bool cursorVisible = false;
  CursorShape cursorShape{};

  Cell& at(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
  }
  const Cell& at(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
  }
  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace zo::platform
