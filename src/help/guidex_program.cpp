/*
 * Shows the fixed help range, then switches to the main menu by its file name.
 */
#include "help_programs.h"
#include "zo/platform/program.h"

namespace zo::help {

void runGuidex(platform::Machine& machine) {
  showHelp(machine.console, guidexHelpText(), kGuidexStyle, kGuidexRange.first, kGuidexRange.last);
  machine.switchTo("VADOZ.EXE");
}

}  // namespace zo::help
