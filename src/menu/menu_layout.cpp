/*
 * Computes the place of each title and box from the lengths of the texts in the menu table, and
 * maps screen cells back to menus and items. Rows and columns count from 1. The hit tests call
 * barField and boxPlace afresh each time, so a changed label or title moves the drawing and the
 * click areas together.
 */
#include "zo/vadoz/menu_layout.h"

#include <algorithm>
#include <cstddef>

#include "zo/platform/screen.h"

namespace zo::vadoz {
namespace {

constexpr int kFirstFieldColumn = 2;
constexpr int kGapBetweenFields = 2;

const Menu& menuAt(std::span<const Menu> menus, int menu) { return menus[static_cast<std::size_t>(menu)]; }

int fieldWidth(const Menu& menu) { return static_cast<int>(menu.title.size()) + 2; }

}  // namespace

BarField barField(std::span<const Menu> menus, int menu) {
  int column = kFirstFieldColumn;
  // Sums the fields and gaps to the left. Data starts at 2 + (5 + 2) + 2 = 11, after "Chart".
  for (int i = 0; i < menu; ++i) column += fieldWidth(menuAt(menus, i)) + kGapBetweenFields;
  return {column, fieldWidth(menuAt(menus, menu))};
}

BoxPlace boxPlace(std::span<const Menu> menus, int menu) {
  const Menu& m = menuAt(menus, menu);
  std::size_t longest = 0;
  for (const MenuItem& item : m.items) longest = std::max(longest, item.label.size());
  const int width = static_cast<int>(longest) + 4;  // frame and one blank on each side
  // Keeps the right frame on the screen. With 80 columns a box 37 wide may start at 81 - 37 = 44
  // at the latest, covering 44 to 80.
  const int left = std::min(barField(menus, menu).column, platform::kColumns + 1 - width);
  return {kBarRow + 1, left, width, static_cast<int>(m.items.size()) + 2};
}

std::optional<int> menuAtCell(std::span<const Menu> menus, int row, int column) {
  if (row != kBarRow) return std::nullopt;
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    const BarField field = barField(menus, i);
    if (column >= field.column && column < field.column + field.width) return i;
  }
  return std::nullopt;
}

std::optional<int> itemAtCell(std::span<const Menu> menus, int menu, int row, int column) {
  const BoxPlace box = boxPlace(menus, menu);
  // Both frame columns are excluded: a box at column 36 and 37 wide accepts columns 37 to 71.
  if (column <= box.left || column >= box.left + box.width - 1) return std::nullopt;
  const int item = row - box.itemRow(0);
  // The height less its two frame rows is the item count; the top frame gives item -1 and the
  // bottom frame gives the count itself.
  if (item < 0 || item >= box.height - 2) return std::nullopt;
  return item;
}

bool insideBox(std::span<const Menu> menus, int menu, int row, int column) {
  const BoxPlace box = boxPlace(menus, menu);
  return row >= box.top && row < box.top + box.height && column >= box.left && column < box.left + box.width;
}

}  // namespace zo::vadoz
