#pragma once
// The main menu's bar and what each item does. One table: the screen, the keys and the
// hand-over values all read it.

#include <span>
#include <string_view>

namespace zo::vadoz {

enum class ItemAction {
  StartProgram,    // switch to `programFile`, leaving `handOver`
  RunSecondBatch,  // run B_BATCH.BAT through the shell and come back to the menu
  LeaveToPrompt,   // end the menu: the user is at the command prompt
  ImportFile,      // bring days from a file into BRX.NDX (import_screen.h) and come back
};

struct MenuItem {
  std::string_view label;
  ItemAction action = ItemAction::StartProgram;
  std::string_view programFile = {};  // "PLOTRIX.EXE" and so on
  int handOver = 0;
};

struct Menu {
  std::string_view title;
  std::span<const MenuItem> items;
};

// Chart, Data, Setup, Help, Exit, in bar order.
std::span<const Menu> mainMenus();

}  // namespace zo::vadoz
