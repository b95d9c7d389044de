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

// Shell commands that wait for one key press without echo on a terminal: all the bytes of the
// press are read at once (a function key sends several), and the terminal's settings are
// given back. Without a terminal there is nobody to wait for.
constexpr std::string_view kWaitForAKey =
    "printf '\\n%s' 'Press any key to continue.'; "
    "if [ -t 0 ]; then saved=$(stty -g); stty -icanon -echo min 1 time 0; "
    "dd bs=64 count=1 >/dev/null 2>&1; stty \"$saved\"; fi";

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
  // the screen until a key is pressed: the screen is redrawn as soon as the shell returns.
  const int status = machine.runShell("/bin/sh ./" + shellQuoted(fileName) + " || { status=$?; " +
                                      std::string(kWaitForAKey) + "; exit $status; }");
  console.setColor(color::LightGrey, color::Black);
  console.clear();
  return status;
}

}  // namespace zo
