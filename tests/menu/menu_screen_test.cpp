/*
 * Checks what the main menu puts on the screen for a given state: the bar, the title, the open
 * box, the message line and the status line. Each test draws through the fixture into its console
 * and then reads characters and colours back cell by cell. Places come from barField and boxPlace,
 * the functions that also aim the clicks in the key tests, so most checks follow the layout when
 * it moves. Rows and columns of the screen count from 1 while positions in a row's text count from
 * 0, which explains the many + 1.
 */
#include "zo/vadoz/menu_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console_fixture.h"
#include "zo/platform/text_console.h"
#include "zo/vadoz/menu_layout.h"
#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {
namespace {

using platform::Cell;
using platform::Screen;

// The whole row, trailing blanks kept.
std::string rowText(const Screen& screen, int row) { return test::screenText(screen, row); }

// Foreground first, then background; both must match.
bool colorIs(const Cell& cell, int fg, int bg) { return cell.fg == fg && cell.bg == bg; }

class MenuScreen : public ::testing::Test {
 protected:
  test::ConsoleFixture f;

  // The result refers to the console's screen, so take what you need as text before drawing again.
  // Without a message the message row is expected to be blank.
  const Screen& draw(const MenuState& state, std::string_view message = {}) {
    drawMainMenu(f.console, mainMenus(), state, message);
    return f.console.screen();
  }
};

TEST_F(MenuScreen, BarShowsEveryTitleWithTheHighlightedOneInFocusColours) {
  // Menu 2, Setup, is highlighted but not open.
  const Screen& screen = draw({2, false, 0});
  const std::string bar = rowText(screen, kBarRow);
  for (int m = 0; m < 5; ++m) {
    const Menu& menu = mainMenus()[static_cast<std::size_t>(m)];
    const BarField field = barField(mainMenus(), m);
    // For a field at column 5 the title starts at index 5 of the text, which is screen column 6;
    // column 5 is the blank before it. That is why the cells below use + 1 for the first letter
    // and + 2 for the second.
    EXPECT_EQ(bar.substr(static_cast<std::size_t>(field.column), menu.title.size()), menu.title);
    const Cell& letter = screen.at(kBarRow, field.column + 1);
    const Cell& rest = screen.at(kBarRow, field.column + 2);
    // The first letter differs in colour from the rest on highlighted and plain titles alike,
    // since it is the one that opens the menu.
    if (m == 2) {
      EXPECT_TRUE(colorIs(letter, 14, 4)) << menu.title;
      EXPECT_TRUE(colorIs(rest, 15, 4)) << menu.title;
    } else {
      EXPECT_TRUE(colorIs(letter, 4, 11)) << menu.title;
      EXPECT_TRUE(colorIs(rest, 1, 11)) << menu.title;
    }
  }
  // The last column shows that the bar's colour runs the full width and does not stop after the
  // last title.
  EXPECT_TRUE(colorIs(screen.at(kBarRow, 80), 1, 11));
}

TEST_F(MenuScreen, TitleCarriesTheVersionLabelInLightBlue) {
  const Screen& screen = draw({});
  const std::string title = rowText(screen, 10);
  const std::size_t at = title.find(std::string(kVersionLabel));
  ASSERT_NE(at, std::string::npos) << title;
  EXPECT_NE(title.find("ZO201"), std::string::npos);
  // Checks every character of the label, as a colour change part way would escape a look at the
  // first one only.
  for (std::size_t i = 0; i < kVersionLabel.size(); ++i) {
    EXPECT_TRUE(colorIs(screen.at(10, static_cast<int>(at + i) + 1), 9, 1));
  }
  EXPECT_TRUE(colorIs(screen.at(10, static_cast<int>(title.find("ZO201")) + 1), 11, 1));
  EXPECT_TRUE(colorIs(screen.at(15, 40), 11, 1)) << "the body of the screen is light cyan on blue";
  EXPECT_FALSE(screen.cursorVisible);
}

TEST_F(MenuScreen, NoBoxWhileTheMenuIsClosed) {
  const Screen& screen = draw({3, false, 0});
  const BoxPlace box = boxPlace(mainMenus(), 3);
  // boxPlace gives the place whether or not the menu is open, so the spot where the corner would
  // be can be checked for a blank.
  EXPECT_EQ(screen.at(box.top, box.left).ch, ' ');
}

TEST_F(MenuScreen, OpenMenuIsAFramedBoxUnderItsTitleWithTheChosenItemHighlighted) {
  const int help = 3;
  const Screen& screen = draw({help, true, 2});
  const Menu& menu = mainMenus()[help];
  const BoxPlace box = boxPlace(mainMenus(), help);
  EXPECT_EQ(box.left, barField(mainMenus(), help).column);
  // The width counts both frame columns: a box at column 10 that is 20 wide has its right edge at
  // 29. The bottom row is found the same way.
  const int right = box.left + box.width - 1;
  const int bottom = box.top + box.height - 1;
  // These are the single-line frame characters of code page 437: four corners, then a horizontal
  // and a vertical piece.
  EXPECT_EQ(screen.at(box.top, box.left).ch, 0xDA);
  EXPECT_EQ(screen.at(box.top, right).ch, 0xBF);
  EXPECT_EQ(screen.at(bottom, box.left).ch, 0xC0);
  EXPECT_EQ(screen.at(bottom, right).ch, 0xD9);
  EXPECT_EQ(screen.at(box.top, box.left + 1).ch, 0xC4);
  EXPECT_EQ(screen.at(box.itemRow(0), box.left).ch, 0xB3);
  EXPECT_EQ(screen.at(box.itemRow(0), right).ch, 0xB3);
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const std::string_view label = menu.items[static_cast<std::size_t>(i)].label;
    const std::string line = rowText(screen, box.itemRow(i));
    EXPECT_EQ(line.substr(static_cast<std::size_t>(box.left + 1), label.size()), label);
    // The label's first letter stands at left + 2, and right - 1 is the last cell inside the
    // frame. Checking both ends shows that the colour covers the row and not just the label.
    const Cell& first = screen.at(box.itemRow(i), box.left + 2);
    const Cell& tail = screen.at(box.itemRow(i), right - 1);
    if (i == 2) {
      EXPECT_TRUE(colorIs(first, 14, 4)) << label;
      EXPECT_TRUE(colorIs(tail, 15, 4)) << label << ": the highlight runs the width of the box";
    } else {
      EXPECT_TRUE(colorIs(first, 14, 1)) << label;
      EXPECT_TRUE(colorIs(tail, 11, 1)) << label;
    }
  }
}

TEST_F(MenuScreen, TheExitBoxStaysOnTheScreen) {
  // Exit is the last title, so its box starts furthest to the right and is the one most likely to
  // run off the edge. Finding its top right corner and the text of its third item shows that it
  // fits.
  const Screen& screen = draw({4, true, 0});
  const BoxPlace box = boxPlace(mainMenus(), 4);
  EXPECT_EQ(screen.at(box.top, box.left + box.width - 1).ch, 0xBF);
  EXPECT_NE(rowText(screen, box.itemRow(2)).find("B_BATCH.BAT"), std::string::npos);
}

TEST_F(MenuScreen, MessageLineAndStatusLineOfKeys) {
  const Screen& screen = draw({1, true, 0}, "KEYIN is not installed yet");
  EXPECT_NE(rowText(screen, kMessageRow).find("KEYIN is not installed yet"), std::string::npos);
  const std::string status = rowText(screen, kStatusRow);
  EXPECT_NE(status.find("Enter"), std::string::npos);
  EXPECT_NE(status.find("Esc"), std::string::npos);
  // Columns 1 and 80 are both checked, so the status line must be coloured across the whole row.
  EXPECT_TRUE(colorIs(screen.at(kStatusRow, 1), 1, 11));
  EXPECT_TRUE(colorIs(screen.at(kStatusRow, 80), 1, 11));
  EXPECT_NE(rowText(screen, kBarRow).find("Chart"), std::string::npos) << "writing row 25 must not scroll";

  // Drawn again on the same console, with no message and the menu closed: the old message must be
  // wiped, not merely left undrawn, and the status line must change to the keys that apply on the
  // bar.
  const Screen& closed = draw({1, false, 0});
  EXPECT_EQ(rowText(closed, kMessageRow), std::string(80, ' ')) << "the message goes with the next key";
  EXPECT_NE(rowText(closed, kStatusRow).find("command prompt"), std::string::npos);
}

}  // namespace
}  // namespace zo::vadoz
