/*
 * Tells the user that the file was updated and waits for C or M. C returns to the caller, while M
 * switches to another program and does not come back.
 */
#include "keyin_steps.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {

using platform::TextConsole;

void waitForAnotherDay(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  writeAt(console, 22, 8, "FILE UPDATED, PRESS  ", color::LightGreen, kScreenBackground);
  writeIn(console, "C", color::Yellow);
  writeIn(console, "  TO CONTINUE OR", color::LightGreen);
  writeIn(console, "  M", color::Yellow);
  writeIn(console, "  FOR MAIN MENU.", color::LightGreen);
  screenColors(console);
  for (;;) {
    // Folding to upper case lets c and m count too; other keys are passed over without a sound.
    const platform::KeyCode answer = upperCaseKey(console.readKey());
    if (answer == 'C') return;
    if (answer == 'M') run.machine.switchTo(program_file::Vadoz);
  }
}

}  // namespace zo::keyin
