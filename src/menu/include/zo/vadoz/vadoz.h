#pragma once
// VADOZ, the suite's main menu: a bar of menus whose items start the other programs with
// the hand-over value they expect, run the user's batch files, or leave for the prompt.

#include <optional>
#include <string>
#include <string_view>

#include "zo/vadoz/menu_table.h"

namespace zo::platform {
struct Machine;
}

namespace zo::vadoz {

// The file run by the Exit menu's second batch item, from the current directory.
inline constexpr std::string_view kSecondBatchFile = "B_BATCH.BAT";

// Carries out a chosen item that keeps the menu running (a program that is not installed,
// the second batch file) and returns the message to show; switches away for an installed
// program; returns nothing to leave for the command prompt.
std::optional<std::string> carryOut(platform::Machine& machine, const MenuItem& item);

void runVadoz(platform::Machine& machine);

}  // namespace zo::vadoz
