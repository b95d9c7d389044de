/*
 * Checks how keys and clicks drive the menu, and what the menu table holds. handleMenuKey takes
 * the menus, a state and a key, and gives back the next state with an outcome; since the tests
 * hand the state in each time, every case stands alone. One loop runs a table of such cases, and
 * another walks from the start to each item by letters. The last tests pin the table's items,
 * programs and title letters. The cases name menus and items by position, so a change of order in
 * the table has to be followed here too.
 */
#include "zo/vadoz/menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zo/platform/mouse.h"
#include "zo/vadoz/menu_layout.h"
#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {
namespace {

namespace key = platform::key;
using platform::KeyCode;
using platform::mouseClick;
using enum KeyOutcome;

// Positions in mainMenus(), in the order of the title letters CDSHE that the last test checks.
constexpr int kChart = 0, kData = 1, kSetup = 2, kHelp = 3, kExit = 4;

// A closed menu is written with item 0, so closing one is expected to drop the chosen item: Esc in
// Help at item 2 must give {3, false, 0}.
constexpr MenuState bar(int menu) { return {menu, false, 0}; }
// The default item 0 stands for the rule that a newly opened menu starts at its first item.
constexpr MenuState open(int menu, int item = 0) { return {menu, true, item}; }

// Makes states readable in failure messages: open(kHelp, 2) becomes "{menu 3 open, item 2}" and
// bar(kData) becomes "{menu 1 closed}", the item left out because it has no meaning there.
std::string describe(const MenuState& s) {
  return "{menu " + std::to_string(s.menu) + (s.open ? " open, item " + std::to_string(s.item) : " closed") +
         "}";
}

// One step to check: the key pressed in the state before must give the state after and the
// outcome. The first field is only the text shown on failure.
struct KeyCase {
  const char* what;
  MenuState before;
  KeyCode key;
  MenuState after;
  KeyOutcome outcome;
};

// Clicks land on what the screen shows, wherever the layout puts it.
KeyCode clickOnTitle(int menu) {
  const BarField field = barField(mainMenus(), menu);
  // The field begins with a blank cell, so one column further is the first letter of the title.
  return mouseClick(kBarRow, field.column + 1);
}
KeyCode clickOnItem(int menu, int item) {
  const BoxPlace box = boxPlace(mainMenus(), menu);
  // The frame takes the box's left column and a blank the next, so left + 2 is the first letter of
  // the label.
  return mouseClick(box.itemRow(item), box.left + 2);
}
// The cell right of the top left corner: inside the box but on no item, so the click must neither
// choose nor close.
KeyCode clickOnFrame(int menu) {
  const BoxPlace box = boxPlace(mainMenus(), menu);
  return mouseClick(box.top, box.left + 1);
}

// Refused and Leave hand the state back unchanged, while Moved may also do so: Down in the
// one-item Setup menu counts as Moved although nothing changes. Chosen carries the chosen item in
// its state, which a click may have just set. Letters search onward from the highlighted item and
// wrap: in Chart, whose items 1 and 2 both start with H, the letter goes from 0 to 1, then to 2,
// then to 1 again.
const std::vector<KeyCase>& keyCases() {
  // Filled once, on the first call, because the click cases take their positions from the layout
  // functions.
  static const std::vector<KeyCase> cases = {
      // On the bar, nothing open.
      {"Right opens the next menu", bar(kChart), key::Right, open(kData), Moved},
      {"Left opens the previous menu, wrapping", bar(kChart), key::Left, open(kExit), Moved},
      {"Right wraps from the last menu", bar(kExit), key::Right, open(kChart), Moved},
      {"Down opens the highlighted menu", bar(kSetup), key::Down, open(kSetup), Moved},
      {"Enter opens the highlighted menu", bar(kHelp), key::Enter, open(kHelp), Moved},
      {"Alt+C opens Chart", bar(kExit), key::alt('C'), open(kChart), Moved},
      {"Alt+D opens Data", bar(kChart), key::alt('D'), open(kData), Moved},
      {"Alt+S opens Setup", bar(kChart), key::alt('S'), open(kSetup), Moved},
      {"Alt+H opens Help", bar(kChart), key::alt('H'), open(kHelp), Moved},
      {"Alt+E opens Exit", bar(kChart), key::alt('E'), open(kExit), Moved},
      {"a plain first letter opens its menu", bar(kChart), 'h', open(kHelp), Moved},
      {"an upper-case first letter too", bar(kChart), 'E', open(kExit), Moved},
      {"a letter no title starts with is refused", bar(kData), 'x', bar(kData), Refused},
      {"Alt with a letter no title starts with is refused", bar(kData), key::alt('Q'), bar(kData), Refused},
      {"a function key is refused", bar(kChart), key::F1, bar(kChart), Refused},
      {"Up on the bar is refused", bar(kChart), key::Up, bar(kChart), Refused},
      {"Esc on the bar leaves", bar(kData), key::Esc, bar(kData), Leave},
      {"Ctrl+C on the bar leaves", bar(kChart), 3, bar(kChart), Leave},
      // In an open menu.
      {"Down moves to the next item", open(kChart, 0), key::Down, open(kChart, 1), Moved},
      {"Down wraps to the first item", open(kChart, 2), key::Down, open(kChart, 0), Moved},
      {"Up wraps to the last item", open(kData, 0), key::Up, open(kData, 4), Moved},
      {"Up moves to the item above", open(kHelp, 3), key::Up, open(kHelp, 2), Moved},
      {"End goes to the last item", open(kHelp, 1), key::End, open(kHelp, 4), Moved},
      {"Home goes to the first item", open(kHelp, 4), key::Home, open(kHelp, 0), Moved},
      {"Down in a one-item menu stays", open(kSetup, 0), key::Down, open(kSetup, 0), Moved},
      {"Right opens the next menu at its first item", open(kChart, 2), key::Right, open(kData, 0), Moved},
      {"Left opens the previous menu", open(kData, 3), key::Left, open(kChart, 0), Moved},
      {"Alt+letter in an open menu opens another", open(kData, 2), key::alt('H'), open(kHelp, 0), Moved},
      {"Enter chooses the highlighted item", open(kHelp, 2), key::Enter, open(kHelp, 2), Chosen},
      {"Esc closes the menu and keeps the title", open(kHelp, 2), key::Esc, bar(kHelp), Moved},
      {"Ctrl+C in a menu leaves", open(kHelp, 2), 3, open(kHelp, 2), Leave},
      {"a first letter moves to its item", open(kData, 0), 'd', open(kData, 3), Moved},
      {"an upper-case first letter too", open(kData, 0), 'V', open(kData, 1), Moved},
      {"a shared first letter moves to the next with it", open(kChart, 0), 'h', open(kChart, 1), Moved},
      {"pressed again it moves on to the other", open(kChart, 1), 'h', open(kChart, 2), Moved},
      {"and round again", open(kChart, 2), 'h', open(kChart, 1), Moved},
      {"the letter of the highlighted item alone stays", open(kSetup, 0), 'd', open(kSetup, 0), Moved},
      {"a letter no item starts with is refused", open(kExit, 1), 'z', open(kExit, 1), Refused},
      {"a title letter inside a menu is not a title", open(kSetup, 0), 'c', open(kSetup, 0), Refused},
      {"a digit is refused", open(kChart, 0), '1', open(kChart, 0), Refused},
      {"a function key is refused", open(kChart, 1), key::F10, open(kChart, 1), Refused},
      // Mouse clicks.
      {"a click on a title opens it", bar(kChart), clickOnTitle(kExit), open(kExit), Moved},
      {"a click on another title in an open menu", open(kData, 2), clickOnTitle(kSetup), open(kSetup), Moved},
      {"a click on an item chooses it", open(kHelp, 0), clickOnItem(kHelp, 3), open(kHelp, 3), Chosen},
      {"a click on the frame does nothing", open(kHelp, 1), clickOnFrame(kHelp), open(kHelp, 1), Moved},
      {"a click outside the box closes it", open(kHelp, 1), mouseClick(20, 70), bar(kHelp), Moved},
      {"a click on the bar beside the titles does nothing", bar(kData), mouseClick(1, 80), bar(kData), Moved},
      {"a click below the bar with nothing open does nothing", bar(kData), mouseClick(12, 40), bar(kData),
       Moved},
  };
  return cases;
}

TEST(MenuKeys, EachKeyMovesTheMenuAsTheTableSays) {
  // The checks do not end the test, so one run reports every case that differs.
  for (const KeyCase& c : keyCases()) {
    const MenuStep step = handleMenuKey(mainMenus(), c.before, c.key);
    EXPECT_EQ(step.state, c.after) << c.what << ": got " << describe(step.state) << ", want "
                                   << describe(c.after);
    EXPECT_EQ(step.outcome, c.outcome) << c.what;
  }
}

// Every item can be reached from the start by letters alone, and Enter then chooses it.
TEST(MenuKeys, EveryItemIsReachedByItsMenusAltLetterAndItsOwnFirstLetter) {
  const auto menus = mainMenus();
  for (int m = 0; m < static_cast<int>(menus.size()); ++m) {
    const Menu& menu = menus[static_cast<std::size_t>(m)];
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
      // Starts over from the default state for each item, so no item depends on how the one before
      // was reached. The title's capital letter goes in as it stands.
      MenuState state = handleMenuKey(menus, MenuState{}, key::alt(menu.title[0])).state;
      const char letter = menu.items[static_cast<std::size_t>(i)].label[0];
      // Pressing the letter again is needed where items share it: Chart's item 2 takes two
      // presses, from 0 to 1 to 2, and item 0 takes none. The limit of one press per item ends the
      // loop when the letter never gets there, and the checks below then report the item.
      for (int presses = 0; presses < static_cast<int>(menu.items.size()) && state.item != i; ++presses) {
        state = handleMenuKey(menus, state, letter).state;
      }
      const MenuStep chosen = handleMenuKey(menus, state, key::Enter);
      EXPECT_EQ(chosen.outcome, Chosen) << menu.items[static_cast<std::size_t>(i)].label;
      // Comparing the whole state catches an Enter that chooses something, but in the wrong menu
      // or on the wrong item.
      EXPECT_EQ(chosen.state, open(m, i)) << menu.items[static_cast<std::size_t>(i)].label;
    }
  }
}

// One row of the table as it should be. Items that start no program have an empty programFile and
// hand over 0; programs that are given no topic or chart kind also get 0.
struct ExpectedItem {
  const char* menu;
  const char* label;
  ItemAction action;
  const char* programFile;
  int handOver;
};

// What each item starts and with which hand-over value: charts 1-3, help topics 1-4.
TEST(MenuTable, ItemsStartTheRightProgramWithTheRightHandOver) {
  using enum ItemAction;
  // Flat, in the order of the bar and then of each menu from the top, because the loop below walks
  // both lists side by side.
  const std::vector<ExpectedItem> expected = {
      {"Chart", "Current chart", StartProgram, "PLOTRIX.EXE", 1},
      {"Chart", "History chart by date", StartProgram, "PLOTRIX.EXE", 2},
      {"Chart", "History chart by record number", StartProgram, "PLOTRIX.EXE", 3},
      {"Data", "Add new data", StartProgram, "KEYIN.EXE", 0},
      {"Data", "View data", StartProgram, "LISTER.EXE", 0},
      {"Data", "Edit data", StartProgram, "AMENDR.EXE", 0},
      {"Data", "Delete data", StartProgram, "PRUNER.EXE", 0},
      {"Data", "Import days from a file", ImportFile, "", 0},
      {"Setup", "Defaults and printer", StartProgram, "SETVALS.EXE", 0},
      {"Help", "General information", StartProgram, "GUIDEM.EXE", 1},
      {"Help", "One day charts", StartProgram, "GUIDEM.EXE", 2},
      {"Help", "Three day charts", StartProgram, "GUIDEM.EXE", 3},
      {"Help", "Defaults", StartProgram, "GUIDEM.EXE", 4},
      {"Help", "Exit menu help", StartProgram, "GUIDEX.EXE", 0},
      {"Exit", "To command prompt", LeaveToPrompt, "", 0},
      {"Exit", "First batch file (TASKRUNACH.BAT)", StartProgram, "TASKRUNA.EXE", 0},
      {"Exit", "Second batch file (B_BATCH.BAT)", RunSecondBatch, "", 0},
  };
  std::size_t n = 0;
  for (const Menu& menu : mainMenus()) {
    for (const MenuItem& item : menu.items) {
      // Ends the test before expected is read past its end. A table that is too short gets through
      // the loop and is caught by the count after it.
      ASSERT_LT(n, expected.size()) << "an item more than expected: " << item.label;
      const ExpectedItem& e = expected[n++];
      EXPECT_EQ(menu.title, e.menu);
      EXPECT_EQ(item.label, e.label);
      EXPECT_EQ(item.action, e.action) << item.label;
      EXPECT_EQ(item.programFile, e.programFile) << item.label;
      EXPECT_EQ(item.handOver, e.handOver) << item.label;
    }
  }
  EXPECT_EQ(n, expected.size());
}

TEST(MenuTable, TitlesStartWithDifferentLetters) {
  // Alt with a letter opens the menu whose title starts with it, so two titles with the same
  // letter could not both be reached that way. Each letter is looked up before it is added,
  // otherwise every title would clash with itself.
  std::string letters;
  for (const Menu& menu : mainMenus()) {
    EXPECT_EQ(letters.find(menu.title[0]), std::string::npos) << menu.title;
    letters += menu.title[0];
  }
  // Also fixes the order of the menus, on which the position constants at the top rely.
  EXPECT_EQ(letters, "CDSHE");
}

}  // namespace
}  // namespace zo::vadoz
