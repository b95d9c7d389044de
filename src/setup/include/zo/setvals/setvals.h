#pragma once
// SETVALS: changes the seven chart defaults (DEF1) on one screen and, through F3, the printer
// type and port (MEM1). Every start and every return from the printer screen builds the
// defaults screen afresh from DEF1.

#include <array>
#include <cstdint>
#include <string_view>

#include "zo/platform/key_codes.h"
#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::setvals {

const HelpText& setvalsHelpText();  // built from setvals_help.txt

inline constexpr HelpStyle kHelpStyle{4, kHelpHeaderEmbedded};
// Top lines of the help: from its first line to the page that ends with "END".
inline constexpr std::int16_t kHelpFirst = 1;
inline constexpr std::int16_t kHelpLast = 70;

// The seven items in DEF1 order: name and suggested value, right-aligned. QV ENVELOPE is one
// column shorter, so its value ends one column further left.
inline constexpr std::array<std::string_view, 7> kLabels{
    "PRICE AVERAGE              30", "OEX-DOW CONVERSION        8.5", "SHORT DTO AVERAGE           3",
    "LONG AVERAGE               20", "SHORT AVERAGE              10", "QV ENVELOPE              .05",
    "OB OS LINES                .6"};

// The highest price average the screen saves.
inline constexpr float kMostPriceAverage = 150;

// What a key does on the defaults screen. Only the code of the key's last character counts
// (the scan code of an extended key), so H and P move like the Up and Down arrows and any
// key whose last code is 32 acts as the Space bar; Q and q are tested on the whole key.
struct KeyAction {
  int move = 0;  // -1 up, +1 down
  bool space = false;
  bool save = false;
  bool refused() const { return move == 0 && !space && !save; }
};
KeyAction classifyKey(platform::KeyCode key);

// The row after a move of `move` from `row` (10: none selected yet), wrapping within 11..17.
int rowAfterMove(int row, int move);

// The value an edit leaves for an item: the number the typed text begins with, or the value
// now when that is 0 (nothing, 0 or text typed).
struct TypedValue {
  float value = 0;
  // A number single precision cannot hold, which is refused and asked again: `tooLarge` for
  // one that would be an infinity, else it is one that would be stored as 0 but is not 0.
  bool unstorable = false;
  bool tooLarge = false;
};
TypedValue typedValue(std::string_view typed, float valueNow);

void runSetvals(platform::Machine& machine);

}  // namespace zo::setvals
