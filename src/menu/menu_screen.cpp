/*
 * Paints the whole main menu afresh from a MenuState and keeps nothing between calls. drawMainMenu
 * clears the screen, then paints in layers where a later write covers an earlier one: bar, title,
 * open box, message, status line. Positions of titles and boxes come from the layout functions,
 * and text goes out through put, except the status line, which the shared statusLine draws. Rows
 * and columns count from 1.
 */
#include "zo/vadoz/menu_screen.h"

#include <cstddef>
#include <string>

#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/vadoz/menu_layout.h"

namespace zo::vadoz {
namespace {

using platform::TextConsole;

struct Colors {
  int fg, bg;
};
// A letter colour keeps the background of the body it stands in (kBarLetter with kBar,
// kFocusLetter with kFocus, kItemLetter with kScreen); a different one would break the field's
// even bar.
constexpr Colors kScreen{11, 1};
constexpr Colors kVersion{9, 1};
constexpr Colors kBar{1, 11};
constexpr Colors kBarLetter{4, 11};
constexpr Colors kFocus{15, 4};
constexpr Colors kFocusLetter{14, 4};
constexpr Colors kFrame{15, 1};
constexpr Colors kItemLetter{14, 1};
constexpr Colors kMessage{14, 1};
constexpr Colors kStatus{1, 11};

// Code page 437 box and arrow characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3';

// Sets position and colour on every call, so no caller depends on what an earlier write left
// behind.
void put(TextConsole& console, int row, int column, Colors colors, std::string_view text) {
  console.locate(row, column);
  console.setColor(colors.fg, colors.bg);
  console.write(text);
}

// A label whose first letter (the one that chooses it) stands out.
void putLabel(TextConsole& console, int row, int column, Colors body, Colors letter, std::string_view label,
              int width) {
  put(console, row, column, body, " ");
  if (!label.empty()) put(console, row, column + 1, letter, label.substr(0, 1));
  std::string rest(label.substr(label.empty() ? 0 : 1));
  // Fills the field exactly: blank, letter, rest, blank. "Chart" in a width of 7 leaves 7 - 2 - 1
  // = 4 cells for "hart". A label longer than width - 2 is cut here, and the width must be at
  // least 3 or the size wraps round.
  rest.resize(static_cast<std::size_t>(width - 2 - (label.empty() ? 0 : 1)), ' ');
  put(console, row, column + 2, body, rest + " ");
}

// Returns exactly width characters: "MAIN MENU" in 80 gets (80 - 9) / 2 = 35 blanks before it and
// 36 after. Text longer than the width starts at the left edge and loses its end.
std::string centred(std::string_view text, int width) {
  const int left = (width - static_cast<int>(text.size())) / 2;
  std::string line(static_cast<std::size_t>(left > 0 ? left : 0), ' ');
  line += text;
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

void drawBar(TextConsole& console, std::span<const Menu> menus, const MenuState& state) {
  put(console, kBarRow, 1, kBar, std::string(platform::kColumns, ' '));
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    const BarField field = barField(menus, i);
    const bool focus = i == state.menu;
    putLabel(console, kBarRow, field.column, focus ? kFocus : kBar, focus ? kFocusLetter : kBarLetter,
             menus[static_cast<std::size_t>(i)].title, field.width);
  }
}

void drawTitle(TextConsole& console) {
  constexpr std::string_view kName = "ZO201 MARKET BREADTH ANALYSIS ";
  // Name and version are centred as one text though written in two colours; the + 1 turns the
  // count of blanks into a 1-based column.
  const int column = (platform::kColumns - static_cast<int>(kName.size() + kVersionLabel.size())) / 2 + 1;
  put(console, 10, column, kScreen, kName);
  put(console, 10, column + static_cast<int>(kName.size()), kVersion, kVersionLabel);
  put(console, 12, 1, kScreen, centred("MAIN MENU", platform::kColumns));
}

void drawBox(TextConsole& console, std::span<const Menu> menus, const MenuState& state) {
  const Menu& menu = menus[static_cast<std::size_t>(state.menu)];
  const BoxPlace box = boxPlace(menus, state.menu);
  const std::string line(static_cast<std::size_t>(box.width - 2), kHorizontal);
  put(console, box.top, box.left, kFrame, kTopLeft + line + kTopRight);
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const int row = box.itemRow(i);
    const bool focus = i == state.item;
    put(console, row, box.left, kFrame, std::string(1, kVertical));
    putLabel(console, row, box.left + 1, focus ? kFocus : kScreen, focus ? kFocusLetter : kItemLetter,
             menu.items[static_cast<std::size_t>(i)].label, box.width - 2);
    put(console, row, box.left + box.width - 1, kFrame, std::string(1, kVertical));
  }
  put(console, box.top + box.height - 1, box.left, kFrame, kBottomLeft + line + kBottomRight);
}

std::string statusText(const MenuState& state) {
  // \x18\x19 are the up and down arrows of code page 437, \x1B\x1A left and right.
  if (state.open)
    return " \x18\x19 or first letter: move   Enter: start   \x1B\x1A: next menu   Esc: close menu";
  // A hex escape takes in every hex digit that follows, so the character after \x1A must not be
  // 0-9 or a-f in either case.
  return " \x1B\x1A, Alt+letter or Enter: open a menu      Esc: leave for the command prompt";
}

}  // namespace

void drawMainMenu(TextConsole& console, std::span<const Menu> menus, const MenuState& state,
                  std::string_view message) {
  console.resetTextWindow();
  console.showCursor(false);
  console.setColor(kScreen.fg, kScreen.bg);
  console.clear();
  drawBar(console, menus, state);
  drawTitle(console);
  if (state.open) drawBox(console, menus, state);
  if (!message.empty()) put(console, kMessageRow, 1, kMessage, centred(message, platform::kColumns));
  statusLine(console, statusText(state), kStatus.fg, kStatus.bg, kScreen.fg, kScreen.bg);
}

}  // namespace zo::vadoz
