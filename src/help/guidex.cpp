/*
 * Shows one fixed range of the help text, then switches to the main menu program.
 */
#include "zo/help/help_programs.h"
#include "zo/platform/program.h"
#include "zo/shared/program_files.h"

namespace zo::help {

void runGuidex(platform::Machine& machine) {
  showHelp(machine.console, guidexHelpText(), kGuidexStyle, kGuidexRange.first, kGuidexRange.last);
  machine.switchTo(program_file::Vadoz);
}

}  // namespace zo::help
