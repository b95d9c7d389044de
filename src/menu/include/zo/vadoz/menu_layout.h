#pragma once
// Where the bar titles and the drop-down boxes stand on the 80x25 screen. Drawing and mouse
// clicks both ask here, so a click always hits what is shown.

#include <optional>
#include <span>

#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {

inline constexpr int kBarRow = 1;

// A title's field on the bar: the title with one blank on each side.
struct BarField {
  int column;  // first column of the field
  int width;
};

// A drop-down box, frame included.
struct BoxPlace {
  int top;
  int left;
  int width;
  int height;
  int itemRow(int item) const { return top + 1 + item; }
};

BarField barField(std::span<const Menu> menus, int menu);
BoxPlace boxPlace(std::span<const Menu> menus, int menu);

// The menu whose bar field covers this cell, if any.
std::optional<int> menuAtCell(std::span<const Menu> menus, int row, int column);
// The item of the open menu's box whose line covers this cell (frame excluded), if any.
std::optional<int> itemAtCell(std::span<const Menu> menus, int menu, int row, int column);
// Whether the cell lies inside the open menu's box, frame included.
bool insideBox(std::span<const Menu> menus, int menu, int row, int column);

}  // namespace zo::vadoz
