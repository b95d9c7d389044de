#pragma once
// The steps of a PRUNER run, in the order the run takes them.

#include <cstdint>
#include <string_view>

#include "zo/shared/function_keys.h"
#include "zo/shared/writer_lock.h"

namespace zo::platform {
struct Machine;
class TextConsole;
}  // namespace zo::platform

namespace zo::pruner {

inline constexpr std::string_view kDailyFile = "BRX.NDX";

// Where the program shows its keys: the places of its key table's legends.
enum KeyPlace : int { kStartScreenKeys, kBottomBarKeys };

// The text in the program's colours: `foreground` on blue.
void setColor(platform::TextConsole& console, int foreground);

// What an interrupted deletion left beside the daily file, removed when no other program is
// writing.
void removeLeftovers();

// The start screen with the keys' legends, until the Space Bar; other keys are thrown away.
void showStartScreen(platform::TextConsole& console, const FunctionKeys& keys);

// The record the user chose, and the daily file as it was when its records were counted.
struct Choice {
  std::int64_t recordNumber = 0;
  FileSnapshot counted;
};

// The warning, the bottom lines and the question, until the user types a record of the file.
// "X" leaves for the main menu and "0" opens the help, as F10 and F1 do.
Choice askRecordNumber(platform::Machine& machine, const FunctionKeys& keys,
                       const FunctionKeys::Action& help);

// "If you are ready ...": Space goes on; Enter sounds the refusal tone; Esc is trapped; other
// keys are thrown away. The bottom lines are blanked first.
void waitForConfirmation(platform::TextConsole& console);

// The deletion of the chosen record and what came of it: done, refused because another program
// changed the file since it was counted, or failed with the file as it was.
void deleteAndSay(platform::Machine& machine, const Choice& choice);

}  // namespace zo::pruner
