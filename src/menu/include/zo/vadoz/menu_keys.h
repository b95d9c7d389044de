#pragma once
// What one key does to the main menu: a pure step from the state before to the state after,
// and what the program has to do about it. No console here, so a table test covers it all.

#include <span>

#include "zo/platform/key_codes.h"
#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {

struct MenuState {
  int menu = 0;       // the highlighted title on the bar
  bool open = false;  // whether its box is down
  int item = 0;       // the highlighted item of the open box
  friend bool operator==(const MenuState&, const MenuState&) = default;
};

enum class KeyOutcome {
  Moved,    // the state changed (or stayed) and the menu is drawn again
  Refused,  // a key the menu does not take: the refusal tone
  Chosen,   // the highlighted item of the open menu is to be carried out
  Leave,    // back to the command prompt
};

struct MenuStep {
  MenuState state;
  KeyOutcome outcome = KeyOutcome::Moved;
  friend bool operator==(const MenuStep&, const MenuStep&) = default;
};

// Keys: Left/Right open the neighbouring menu; Alt or a plain first letter on the bar opens
// a menu; Down or Enter opens the highlighted one; in an open menu Up/Down/Home/End move, a
// first letter moves to the next item with that letter, Enter chooses, Esc closes; Esc on the
// bar or Ctrl+C leaves. A mouse click on a title opens it, on an item chooses it, elsewhere
// closes the open menu.
MenuStep handleMenuKey(std::span<const Menu> menus, const MenuState& state, platform::KeyCode key);

}  // namespace zo::vadoz
