/*
 * Runs the main menu loop: draw, read a key, let handleMenuKey work out the next state, then act
 * on the outcome. A chosen item goes to carryOut, whose text becomes the message of the next
 * drawing, while an empty optional ends the loop and with it the menu. Starting another program
 * leaves through switchTo instead.
 */
#include "zo/vadoz/vadoz.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "zo/platform/program.h"
#include "zo/platform/regular_file.h"
#include "zo/platform/text_console.h"
#include "zo/shared/batch_screen.h"
#include "zo/shared/screen_pieces.h"
#include "zo/vadoz/import_screen.h"
#include "zo/vadoz/menu_keys.h"
#include "zo/vadoz/menu_screen.h"

namespace zo::vadoz {
namespace {

// "KEYIN.EXE" -> "KEYIN".
std::string programName(std::string_view programFile) {
  // Cuts at the last dot; without one, rfind gives npos and the whole name is kept.
  return std::string(programFile.substr(0, programFile.rfind('.')));
}

std::string runSecondBatch(platform::Machine& machine) {
  const std::string file(kSecondBatchFile);
  if (const std::optional<std::string> notAFile = platform::notAFileAt(file)) return file + " " + *notAFile;
  // With an error code the check does not throw: a failed lookup counts as a missing file and
  // becomes a message.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return file + " is not in this directory";
  const int status = runBatchScreen(machine, "RUNNING " + file, file);
  if (status == 0) return file + " has finished";
  return file + " has finished with status " + std::to_string(status);
}

}  // namespace

std::optional<std::string> carryOut(platform::Machine& machine, const MenuItem& item) {
  switch (item.action) {
    case ItemAction::LeaveToPrompt:
      return std::nullopt;
    case ItemAction::RunSecondBatch:
      return runSecondBatch(machine);
    case ItemAction::ImportFile:
      return runImportScreen(machine);
    case ItemAction::StartProgram:
      break;
  }
  // Checked before the switch, so a missing program costs only a message and the menu goes on.
  // switchTo must not return, as no value follows it.
  if (!platform::programExists(item.programFile))
    return programName(item.programFile) + " is not installed yet";
  machine.switchTo(item.programFile, item.handOver);
}

void runVadoz(platform::Machine& machine) {
  platform::TextConsole& console = machine.console;
  const std::span<const Menu> menus = mainMenus();
  MenuState state;
  std::string message;
  // Clicks on the bar and the items, where the terminal reports them; the platform turns the
  // reporting off again before a switch, a shell command or the end.
  console.setMouseReporting(true);
  for (;;) {
    drawMainMenu(console, menus, state, message);
    const platform::KeyCode key = console.readKey();
    // A message stays up until the next key, whatever that key does.
    message.clear();
    const MenuStep step = handleMenuKey(menus, state, key);
    state = step.state;
    switch (step.outcome) {
      case KeyOutcome::Moved:
        break;
      case KeyOutcome::Refused:
        refusalTone(console);
        break;
      case KeyOutcome::Leave:
        return;
      case KeyOutcome::Chosen: {
        // Looked up in the state after the key, which was stored above, so an item picked by that
        // same step is the one carried out.
        const MenuItem& item =
            menus[static_cast<std::size_t>(state.menu)].items[static_cast<std::size_t>(state.item)];
        const std::optional<std::string> result = carryOut(machine, item);
        if (!result) return;
        message = *result;
        break;
      }
    }
  }
}

}  // namespace zo::vadoz
