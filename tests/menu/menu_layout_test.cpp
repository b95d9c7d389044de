/*
 * Checks the geometry of the menu bar and its boxes against the real table from mainMenus(),
 * without drawing anything. Positions from barField and boxPlace are first held to the screen's
 * limits, then fed back through menuAtCell, itemAtCell and insideBox, so that placing a menu and
 * finding it under a cell must agree. Rows and columns count from 1.
 */
#include "zo/vadoz/menu_layout.h"

#include <gtest/gtest.h>

#include "zo/platform/screen.h"
#include "zo/vadoz/menu_screen.h"
#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {
namespace {

TEST(MenuLayout, TitlesStandInOrderWithoutTouching) {
  const auto menus = mainMenus();
  int end = 0;
  for (int m = 0; m < static_cast<int>(menus.size()); ++m) {
    const BarField field = barField(menus, m);
    // end is the last column of the title before, so fields may adjoin but not overlap; starting
    // from 0 makes column 1 the leftmost one allowed.
    EXPECT_GT(field.column, end) << menus[static_cast<std::size_t>(m)].title;
    EXPECT_EQ(field.width, static_cast<int>(menus[static_cast<std::size_t>(m)].title.size()) + 2);
    end = field.column + field.width - 1;
  }
  EXPECT_LE(end, platform::kColumns);
}

TEST(MenuLayout, EveryBoxFitsBetweenTheBarAndTheMessageLine) {
  const auto menus = mainMenus();
  for (int m = 0; m < static_cast<int>(menus.size()); ++m) {
    const BoxPlace box = boxPlace(menus, m);
    EXPECT_EQ(box.top, kBarRow + 1);
    EXPECT_GE(box.left, 1);
    EXPECT_LE(box.left + box.width - 1, platform::kColumns);
    EXPECT_LT(box.top + box.height - 1, kMessageRow);
    for (const MenuItem& item : menus[static_cast<std::size_t>(m)].items) {
      // The 4 extra columns are a frame and a blank on either side: the 19 characters of "General
      // information" need a box at least 23 wide.
      EXPECT_LE(static_cast<int>(item.label.size()) + 4, box.width) << item.label;
    }
  }
}

TEST(MenuLayout, CellsMapBackToTheirTitleAndItem) {
  const auto menus = mainMenus();
  for (int m = 0; m < static_cast<int>(menus.size()); ++m) {
    const BarField field = barField(menus, m);
    EXPECT_EQ(menuAtCell(menus, kBarRow, field.column), m);
    EXPECT_EQ(menuAtCell(menus, kBarRow, field.column + field.width - 1), m);
    // The column past the field may be a gap or belong to the next title, so just m itself is
    // ruled out.
    EXPECT_NE(menuAtCell(menus, kBarRow, field.column + field.width), m);
    EXPECT_EQ(menuAtCell(menus, kBarRow + 1, field.column), std::nullopt);

    const BoxPlace box = boxPlace(menus, m);
    const int items = static_cast<int>(menus[static_cast<std::size_t>(m)].items.size());
    for (int i = 0; i < items; ++i) {
      EXPECT_EQ(itemAtCell(menus, m, box.itemRow(i), box.left + 1), i);
      EXPECT_EQ(itemAtCell(menus, m, box.itemRow(i), box.left + box.width - 2), i);
      EXPECT_EQ(itemAtCell(menus, m, box.itemRow(i), box.left), std::nullopt) << "left frame";
      EXPECT_EQ(itemAtCell(menus, m, box.itemRow(i), box.left + box.width - 1), std::nullopt)
          << "right frame";
    }
    EXPECT_EQ(itemAtCell(menus, m, box.top, box.left + 2), std::nullopt) << "top frame";
    EXPECT_EQ(itemAtCell(menus, m, box.top + box.height - 1, box.left + 2), std::nullopt) << "bottom frame";
    // The frame belongs to the box although it holds no item, so a corner is inside here while
    // itemAtCell gives nullopt on the frame.
    EXPECT_TRUE(insideBox(menus, m, box.top, box.left));
    EXPECT_TRUE(insideBox(menus, m, box.top + box.height - 1, box.left + box.width - 1));
    EXPECT_FALSE(insideBox(menus, m, box.top + box.height, box.left));
    EXPECT_FALSE(insideBox(menus, m, box.top, box.left + box.width));
  }
}

}  // namespace
}  // namespace zo::vadoz
