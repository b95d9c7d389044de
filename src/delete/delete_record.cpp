#include <chrono>
#include <string>

#include "pruner_steps.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/pruner/record_removal.h"
#include "zo/shared/colors.h"
#include "zo/platform/file_replace.h"
#include "zo/shared/writer_lock.h"

namespace zo::pruner {
namespace {

using platform::TextConsole;

// The deletion under the data directory's writer lock, taken only now that the user has
// confirmed it, against the file the user's number counted: a file another program changed
// meanwhile, or one it is changing, is refused (WriteRefused) before anything is written.
void deleteRecord(TextConsole& console, const Choice& choice) {
  console.writeLine();
  const WriterLock lock(kDailyFile);
  requireUnchanged(kDailyFile, choice.counted);
  console.writeLine("Loading file, please wait ...");
  console.writeLine();
  console.writeLine("Writing files, please wait ...");
  // The traps act between blocks: Esc, F1 or F10 abandon the rewrite, leaving BRX.NDX whole.
  removeRecord(
      std::string(kDailyFile), choice.recordNumber, [&console] { (void)console.pollKey(); },
      [&console](int) { console.writeLine(); });
}

}  // namespace

void removeLeftovers() {
  // Possibly as large as the daily file. Only when no other program is writing: what stands
  // beside the file then may be that one's work.
  try {
    const WriterLock lock(kDailyFile, std::chrono::milliseconds(0));
    removeStaleReplacements(std::string(kDailyFile));
    removeStaleFixedTemporary(kDailyFile, kTemporaryName);
  } catch (const platform::PlatformError&) {
    // Another writer at work, or no lock to be had: the next start removes them.
  }
}

void deleteAndSay(platform::Machine& machine, const Choice& choice) {
  TextConsole& console = machine.console;
  try {
    deleteRecord(console, choice);
    console.writeLine();
    console.writeLine("File conversion complete.");
  } catch (const WriteRefused& refusal) {
    // Another program's change comes first: nothing was written.
    setColor(console, color::LightRed);
    console.writeLine(refusal.what());
    console.writeLine("BRX.NDX IS UNCHANGED.");
    setColor(console, color::LightCyan);
  } catch (const platform::PlatformError& error) {
    // Nothing was renamed: the daily file is as it was.
    console.writeLine();
    setColor(console, color::LightRed);
    console.writeLine("THE RECORD WAS NOT DELETED: " + std::string(error.what()));
    console.writeLine("BRX.NDX IS UNCHANGED.");
    setColor(console, color::LightCyan);
  }
}

}  // namespace zo::pruner
