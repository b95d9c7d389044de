/*
 * Fills the run's key table and shows the start screen, which waits for a key. The entry keys
 * throw BeginActivity, which unwinds the screen showing at that moment back to runKeyin. The texts
 * drawn come from the same table as the actions, so a key and its legend are changed in one place.
 */
#include "keyin_steps.h"
#include "zo/keyin/keyin.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;

// The activity is captured by value because the action outlives this call in the key table.
FunctionKeys::Action begin(Activity activity) {
  return [activity] { throw BeginActivity{activity}; };
}

void drawStartScreen(platform::TextConsole& console, const FunctionKeys& keys) {
  screenColors(console);
  console.clear();
  console.locate(1, 2);
  writeTitle(console, "DATA ENTRY PROGRAM", kScreenForeground, kScreenBackground);
  writeAt(console, 3, 8, keys.legendLine(kStartScreenKeys, {key::F1, key::F2}, "", "    "), color::Yellow,
          kScreenBackground);
  int row = 5;
  for (const platform::KeyCode entry : {key::F7, key::F8, key::F10})
    writeAt(console, row++, 8, keys.legend(entry, kStartScreenKeys), kScreenForeground, kScreenBackground);
}

}  // namespace

void declareKeys(KeyinRun& run) {
  FunctionKeys& keys = run.keys;
  // Each key's legends stand in the order of KeyPlace: start screen, record question bar, entry
  // line bar. F1 has a text for all three. "0" has an empty first text, as it is offered on the
  // record question bar and not on the start screen. F5 does the same as F8 but has no legend.
  keys.declare({
      {key::F1,
       keys.helpThenRestart(keyinHelpText(), kKeyinHelpStyle, kManualEntryHelp.first, kManualEntryHelp.last,
                            program_file::Keyin),
       {"<F1>  ... MANUAL ENTRY HELP", "<F1+Enter=Exit to Help>", "<F1+Enter=Exit to Start>"}},
      {key::F5, begin(Activity::ManualEntry), {}},
      {key::F2,
       keys.helpThenRestart(keyinHelpText(), kKeyinHelpStyle, kAutoEntryHelp.first, kAutoEntryHelp.last,
                            program_file::Keyin),
       {"<F2> ... CIS DATA ENTRY HELP"}},
      {key::F7, begin(Activity::AutoEntry), {"<F7>  ... CompuServe Auto Data Entry"}},
      {key::F8, begin(Activity::ManualEntry), {"<F8>  ... Manual Data Entry"}},
      {key::F10, keys.switchToMenu(), {"<F10> ... Main Menu"}},
      // "0" and Enter, typed as the record number, start over.
      {'0', {}, {"", "<Zero+Enter=Start over>"}},
  });
}

void runStartScreen(KeyinRun& run) {
  for (;;) {
    declareKeys(run);
    drawStartScreen(run.machine.console, run.keys);
    run.machine.console.readKey();  // an ordinary key: the screen is drawn again
  }
}

}  // namespace zo::keyin
