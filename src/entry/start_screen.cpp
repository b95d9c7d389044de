/*
 * Draws the opening menu and gives each function key its action. The entry keys throw
 * BeginActivity, which unwinds the screen that is waiting back to the loop in runKeyin; the help
 * and menu keys use actions built by FunctionKeys. Ordinary keys only cause a redraw.
 */
#include "zo/keyin/start_screen.h"

#include "zo/keyin/keyin.h"
#include "zo/keyin/keyin_screen.h"
#include "zo/shared/key_reader.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;

FunctionKeys::Action begin(Activity activity) {
  // The activity is captured by value because the action runs after begin has returned.
  return [activity] { throw BeginActivity{activity}; };
}

void drawStartScreen(platform::TextConsole& console) {
  screenColors(console);
  console.clear();
  console.locate(1, 2);
  writeTitle(console, "DATA ENTRY PROGRAM", kScreenForeground, kScreenBackground);
  writeAt(console, 3, 8, kHelpKeysLine, color::Yellow);
  writeAt(console, 5, 8, "<F7>  ... CompuServe Auto Data Entry");
  writeAt(console, 6, 8, "<F8>  ... Manual Data Entry");
  writeAt(console, 7, 8, "<F10> ... Main Menu");
}

}  // namespace

void armFunctionKeys(KeyinRun& run) {
  FunctionKeys& keys = run.keys;
  keys.arm(key::F1, keys.helpThenRestart(keyinHelpText(), kKeyinHelpStyle, kManualEntryHelp.first,
                                         kManualEntryHelp.last, program_file::Keyin));
  // Pressed during a manual entry, this abandons the day and begins again at the record number;
  // the item texts in the KeyinRun survive.
  keys.arm(key::F5, begin(Activity::ManualEntry));
  keys.arm(key::F2, keys.helpThenRestart(keyinHelpText(), kKeyinHelpStyle, kAutoEntryHelp.first,
                                         kAutoEntryHelp.last, program_file::Keyin));
  keys.arm(key::F7, begin(Activity::AutoEntry));
  keys.arm(key::F8, begin(Activity::ManualEntry));
  keys.arm(key::F10, keys.switchToMenu());
}

void runStartScreen(KeyinRun& run) {
  for (;;) {
    drawStartScreen(run.machine.console);
    armFunctionKeys(run);
    readKeyCode(run.machine.console);  // an ordinary key: the screen is drawn again
  }
}

}  // namespace zo::keyin
