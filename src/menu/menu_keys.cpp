/*
 * Turns one key or mouse click into the next menu state and an outcome, without drawing or
 * starting anything. handleMenuKey tries Ctrl+C, a click and Alt+letter in that order, then passes
 * the code to inMenu or onBar depending on whether a box is open. Nothing is kept between calls,
 * so the caller must store the returned state and pass it in again. state.menu indexes the table
 * unchecked and has to belong to the same menus.
 */
#include "zo/vadoz/menu_keys.h"

#include <cctype>
#include <cstddef>
#include <optional>

#include "zo/platform/mouse.h"
#include "zo/vadoz/menu_layout.h"

namespace zo::vadoz {
namespace {

namespace key = platform::key;
using platform::KeyCode;

constexpr KeyCode kCtrlC = 3;

int count(std::span<const Menu> menus) { return static_cast<int>(menus.size()); }
int itemCount(std::span<const Menu> menus, int menu) {
  return static_cast<int>(menus[static_cast<std::size_t>(menu)].items.size());
}
// Adding size before the second remainder brings a step left of the first entry back into range:
// wrap(-1, 5) is (-1 + 5) % 5 = 4. The size must be at least 1, or the remainder divides by zero.
int wrap(int value, int size) { return ((value % size) + size) % size; }

// The inner cast is needed because std::toupper is undefined for negative values other than EOF,
// which a plain char may hold.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char firstLetter(std::string_view text) { return text.empty() ? '\0' : upper(text.front()); }

// The item goes back to 0, so an index from a long box is not carried into a shorter one.
MenuStep opened(int menu) { return {{menu, true, 0}, KeyOutcome::Moved}; }
MenuStep moved(const MenuState& state) { return {state, KeyOutcome::Moved}; }
MenuStep refused(const MenuState& state) { return {state, KeyOutcome::Refused}; }

// The menu whose title starts with the letter of an Alt+letter key.
std::optional<int> menuForAlt(std::span<const Menu> menus, KeyCode code) {
  for (int i = 0; i < count(menus); ++i) {
    const char letter = firstLetter(menus[static_cast<std::size_t>(i)].title);
    if (letter != '\0' && key::alt(letter) == code) return i;
  }
  return std::nullopt;
}

std::optional<int> menuForLetter(std::span<const Menu> menus, char letter) {
  for (int i = 0; i < count(menus); ++i) {
    if (firstLetter(menus[static_cast<std::size_t>(i)].title) == letter) return i;
  }
  return std::nullopt;
}

// The next item after `from` (wrapping round) whose label starts with `letter`.
std::optional<int> itemForLetter(const Menu& menu, int from, char letter) {
  const int size = static_cast<int>(menu.items.size());
  // The search starts one past `from` and ends on `from` itself. In the Chart menu H on item 1
  // finds item 2, and H on item 2 tries 0 and then finds 1. A letter that only the current item
  // has finds it again at the last step.
  for (int step = 1; step <= size; ++step) {
    const int i = wrap(from + step, size);
    if (firstLetter(menu.items[static_cast<std::size_t>(i)].label) == letter) return i;
  }
  return std::nullopt;
}

std::optional<char> letterOf(KeyCode code) {
  // The range test comes before std::isalpha, which is defined only for unsigned char values and
  // EOF.
  if (code < 0 || code > 255 || !std::isalpha(code)) return std::nullopt;
  return upper(static_cast<char>(code));
}

MenuStep click(std::span<const Menu> menus, const MenuState& state, KeyCode code) {
  const int row = platform::mouseRowOf(code);
  const int column = platform::mouseColumnOf(code);
  // The bar is tested first, open box or not, so one click on another title switches menus
  // directly.
  if (const auto menu = menuAtCell(menus, row, column)) return opened(*menu);
  // With no box open, a click beside the titles is ignored rather than refused.
  if (!state.open) return moved(state);
  if (const auto item = itemAtCell(menus, state.menu, row, column)) {
    // A click chooses at once, without Enter, and the returned state carries the clicked item for
    // the caller to look up.
    return {{state.menu, true, *item}, KeyOutcome::Chosen};
  }
  if (insideBox(menus, state.menu, row, column)) return moved(state);  // the frame
  return moved({state.menu, false, 0});
}

MenuStep onBar(std::span<const Menu> menus, const MenuState& state, KeyCode code) {
  switch (code) {
    case key::Left:
      // The arrows open the neighbouring box instead of only moving along the bar.
      return opened(wrap(state.menu - 1, count(menus)));
    case key::Right:
      return opened(wrap(state.menu + 1, count(menus)));
    case key::Down:
    case key::Enter:
      return opened(state.menu);
    case key::Esc:
      return {state, KeyOutcome::Leave};
    default:
      break;
  }
  if (const auto letter = letterOf(code)) {
    if (const auto menu = menuForLetter(menus, *letter)) return opened(*menu);
  }
  return refused(state);
}

MenuStep inMenu(std::span<const Menu> menus, const MenuState& state, KeyCode code) {
  const int items = itemCount(menus, state.menu);
  switch (code) {
    case key::Left:
      return opened(wrap(state.menu - 1, count(menus)));
    case key::Right:
      return opened(wrap(state.menu + 1, count(menus)));
    case key::Up:
      return moved({state.menu, true, wrap(state.item - 1, items)});
    case key::Down:
      return moved({state.menu, true, wrap(state.item + 1, items)});
    case key::Home:
    case key::PgUp:
      return moved({state.menu, true, 0});
    case key::End:
    case key::PgDn:
      return moved({state.menu, true, items - 1});
    case key::Enter:
      return {state, KeyOutcome::Chosen};
    case key::Esc:
      return moved({state.menu, false, 0});
    default:
      break;
  }
  // In an open box a letter only moves to the item; Enter or a click starts it.
  if (const auto letter = letterOf(code)) {
    const Menu& menu = menus[static_cast<std::size_t>(state.menu)];
    if (const auto item = itemForLetter(menu, state.item, *letter)) return moved({state.menu, true, *item});
  }
  return refused(state);
}

}  // namespace

MenuStep handleMenuKey(std::span<const Menu> menus, const MenuState& state, KeyCode code) {
  if (code == kCtrlC) return {state, KeyOutcome::Leave};
  if (platform::isMouseClick(code)) return click(menus, state, code);
  // Alt+letter works from the bar and from an open box. An extended code that matches no title
  // falls through to the handlers below.
  if (platform::isExtended(code)) {
    if (const auto menu = menuForAlt(menus, code)) return opened(*menu);
  }
  return state.open ? inMenu(menus, state, code) : onBar(menus, state, code);
}

}  // namespace zo::vadoz
