#pragma once
// Draws the main menu: the bar, the title, the open drop-down box, a message line and the
// status line of keys.

#include <span>
#include <string_view>

#include "zo/shared/screen_pieces.h"
#include "zo/vadoz/menu_keys.h"
#include "zo/vadoz/menu_table.h"

namespace zo::platform {
class TextConsole;
}

namespace zo::vadoz {

inline constexpr int kMessageRow = 24;
inline constexpr int kStatusRow = 25;

void drawMainMenu(platform::TextConsole& console, std::span<const Menu> menus, const MenuState& state,
                  std::string_view message);

}  // namespace zo::vadoz
