/*
 * Runs one deletion from start to end: clean up, declare the keys, ask for a record, confirm,
 * delete, then hand over to the menu program.
 */
#include "zo/pruner/pruner.h"

#include "pruner_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/program_files.h"

namespace zo::pruner {

void runPruner(platform::Machine& machine) {
  namespace key = platform::key;
  removeLeftovers();

  FunctionKeys keys(machine);
  // The same action serves F1 and, through askRecordNumber, a typed "0".
  const FunctionKeys::Action help =
      keys.helpThenRestart(prunerHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Pruner);
  keys.declare({
      {key::F1, help, {"<F1>  ........ HELP SCREEN", "PRESS <F1> THEN ENTER FOR HELP"}},
      {key::F10, keys.switchToMenu(), {"<F10> ........ MAIN MENU", "PRESS <F10> THEN ENTER FOR MENU"}},
      {key::Esc, keys.switchToMenu(), {}, true},
  });

  showStartScreen(machine.console, keys);
  const Choice choice = askRecordNumber(machine, keys, help);
  waitForConfirmation(machine.console);
  deleteAndSay(machine, choice);
  // Holds the outcome on the screen until Enter; the line read is thrown away.
  machine.console.writeLine("To return to the menu press the Enter key.");
  (void)machine.console.readLine();
  machine.switchTo(program_file::Vadoz);
}

}  // namespace zo::pruner
