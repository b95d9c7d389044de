#include "zo/shared/batch_screen.h"

#include <optional>
#include <string>

#include "zo/platform/console_backend.h"
#include "zo/platform/program.h"
#include "zo/platform/regular_file.h"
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

// The shell's status for a file it found but cannot run.
constexpr int kNotAFileStatus = 126;

}  // namespace

int runBatchScreen(platform::Machine& machine, std::string_view title, std::string_view fileName) {
  platform::TextConsole& console = machine.console;
  console.setColor(color::LightGrey, color::Black);
  console.clear();
  console.writeLine(title);
  console.showCursor(true);
  // The title is on the screen before the shell writes below it.
  console.backend().present(console.screen(), nullptr, platform::WaitKind::Pause);
  // "./NAME" keeps a name that starts with "-" from reading as an option of the shell. A batch
  // file that is not a file (a pipe, a device, a directory) is refused by name at once, where
  // the shell would wait on a pipe for ever. When the batch file fails, what was said (a
  // missing file, one that is not a file, a failing command) stays on the screen until a key
  // is pressed: the screen is redrawn as soon as the shell returns.
  const std::string name(fileName);
  const std::optional<std::string> notAFile = platform::notAFileAt(name);
  const std::string run = notAFile ? "(printf '%s\\n' " + shellQuoted(name + " " + *notAFile) +
                                         " >&2; exit " + std::to_string(kNotAFileStatus) + ")"
                                   : "/bin/sh ./" + shellQuoted(name);
  const int status =
      machine.runShell(run + " || { status=$?; " + std::string(kWaitForAKey) + "; exit $status; }");
  console.setColor(color::LightGrey, color::Black);
  console.clear();
  return status;
}

}  // namespace zo
