/*
 * Shows the values about to be written and reads the decision on them. The caller draws the check
 * once and may ask several times, since a busy file brings the user back to the same question.
 */
#include <algorithm>
#include <string>

#include "keyin_steps.h"
#include "zo/keyin/entry_values.h"
#include "zo/platform/screen.h"
#include "zo/shared/numbers.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {

using platform::TextConsole;

void showSecondCheck(TextConsole& console, float record, const DailyRecord& values) {
  writeAt(console, 19, 2, "THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD ", kScreenForeground,
          kScreenBackground);
  writeIn(console, freeFormatItem(record), color::Yellow);
  console.writeLine();
  screenColors(console);
  std::string shown = entryValuesText(values);
  // Padded to the 79 columns from column 2, so that a shorter set of values covers a longer one
  // left from before an edit. The maximum means a longer text is never cut.
  shown.resize(std::max(shown.size(), static_cast<std::size_t>(platform::kColumns - 1)), ' ');
  writeAt(console, 20, 2, shown, kScreenForeground, kScreenBackground);
  writeAt(console, 21, 2, "PRESS", kScreenForeground, kScreenBackground);
  writeIn(console, "  W  ", color::Yellow);
  writeIn(console, "TO WRITE THE FILE;  OR", kScreenForeground);
  writeIn(console, "  E  ", color::Yellow);
  writeIn(console, "TO EDIT THE NUMBERS FIRST.", kScreenForeground);
}

bool writeChosen(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  // Other keys are ignored, and the cursor is put back before each read.
  for (;;) {
    console.locate(21, 66);
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'E') return false;
    if (answer == 'W') return true;
    if (answer == '0') switchToStartOver(run);
  }
}

}  // namespace zo::keyin
