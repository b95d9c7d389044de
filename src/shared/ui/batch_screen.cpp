#include "zo/shared/batch_screen.h"

#include <string>

#include "zo/platform/console_backend.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"

namespace zo {
namespace {

// A file name handed to the shell as one word, whatever it holds.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

int runBatchScreen(platform::Machine& machine, std::string_view title, std::string_view fileName) {
  platform::TextConsole& console = machine.console;
  console.setColor(color::LightGrey, color::Black);
  console.clear();
  console.writeLine(title);
  console.showCursor(true);
  // The title is on the screen before the shell writes below it.
  console.backend().present(console.screen(), nullptr, platform::WaitKind::Pause);
  // "./NAME" keeps a name that starts with "-" from reading as an option of the shell. When
  // the batch file fails, what the shell said (a missing file, a failing command) stays on
  // the screen until Enter: the screen is redrawn as soon as the shell returns.
  const int status = machine.runShell("/bin/sh ./" + shellQuoted(fileName) +
                                      " || { status=$?; printf '\\n%s' 'Press Enter to continue.'; "
                                      "read -r answer; exit $status; }");
  console.setColor(color::LightGrey, color::Black);
  console.clear();
  return status;
}

}  // namespace zo
