#include "zo/setvals/setvals.h"

#include "setvals_steps.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/program_files.h"

namespace zo::setvals {
namespace {

// F3 leaves whatever screen or wait is under way for the printer selection.
struct PrinterSelectionRequest {};

}  // namespace

void runSetvals(platform::Machine& machine) {
  namespace key = platform::key;
  FunctionKeys keys(machine);
  // The legends on the defaults screen, on its line after a save, on the printer screen.
  keys.declare({
      {key::F1,
       keys.helpThenRestart(setvalsHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Setvals),
       {"<F1> ..... HELP SCREEN", "<F1> HELP SCREEN", "<F1+Enter> = Help screen"}},
      {key::F2,
       keys.switchTo(program_file::Setvals),
       {"<F2> ..... RUN PROGRAM AGAIN", "<F2> TO RUN PROGRAM AGAIN"}},
      {key::F3, [] { throw PrinterSelectionRequest{}; }, {"<F3> ..... SELECT PRINTER TYPE"}},
      {key::F10,
       keys.switchToMenu(),
       {"<F10> ..... MAIN MENU", "<F10> EXIT TO MENU", "<F10+Enter> = Main menu"}},
      {key::Esc, keys.switchTo(program_file::Setvals), {}},
  });

  bool printerFirst = false;
  for (;;) {
    try {
      if (printerFirst) selectPrinter(machine.console, keys);
      printerFirst = false;
      changeDefaults(machine.console, keys);
    } catch (const PrinterSelectionRequest&) {
      printerFirst = true;
    }
  }
}

}  // namespace zo::setvals
