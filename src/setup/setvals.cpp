#include "zo/setvals/setvals.h"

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
  keys.arm(key::F1,
           keys.helpThenRestart(setvalsHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Setvals));
  keys.arm(key::F2, keys.switchTo(program_file::Setvals));
  keys.arm(key::F3, [] { throw PrinterSelectionRequest{}; });
  keys.arm(key::F10, keys.switchToMenu());
  keys.arm(key::Esc, keys.switchTo(program_file::Setvals));

  bool printerFirst = false;
  for (;;) {
    try {
      if (printerFirst) selectPrinter(machine.console);
      printerFirst = false;
      changeDefaults(machine.console);
    } catch (const PrinterSelectionRequest&) {
      printerFirst = true;
    }
  }
}

}  // namespace zo::setvals
