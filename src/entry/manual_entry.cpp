#include <optional>
#include <string>

#include "keyin_steps.h"
#include "zo/keyin/entry_values.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {

using platform::TextConsole;

void switchToStartOver(KeyinRun& run) { run.machine.switchTo(program_file::Keyin); }

void manualEntry(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  DailyFile file(run.dailyFile);
  for (;;) {
    // Which file the count comes from, noted first: the day is written only into that file.
    const FileSnapshot seen = snapshotOf(file.path());
    const std::int64_t count = file.recordCount();
    drawRecordNumberScreen(run, file, count);
    const float record = askRecordNumber(run, count);
    std::string line = readEntryLine(run, record);
    std::string refusal;
    std::optional<DayWrite> written;  // none while the numbers are still being edited
    for (bool edit = false; !written; edit = true) {
      if (edit) editEntryLine(console, line);
      if (!askNumbersAreOk(console, kFirstCheckRow)) continue;  // step 13
      if (!splitLine(run, line)) continue;
      const DailyRecord values = entryValues(run.items);
      showSecondCheck(console, record, values);
      while (writeChosen(run)) {
        blankRows(console, kRefusalRow, kMessageRow);
        const DayWrite tried = writeDay(file, seen, record, values, refusal);
        if (tried != DayWrite::Busy) {
          written = tried;
          break;
        }
        // Asked again: W tries once more, E edits the numbers first.
        showRefusal(console, refusal);
      }
      if (!written) blankRows(console, kRefusalRow, kMessageRow);
    }
    if (written == DayWrite::Changed) {
      // The record number was chosen against a file that is no longer there: asked again
      // against the file as it is now.
      showRefusal(console, refusal);
      writeAt(console, kMessageRow, 2, "PRESS A KEY TO TYPE THE RECORD NUMBER AGAIN.", color::Yellow,
              kScreenBackground);
      screenColors(console);
      console.readOneKey();
      continue;
    }
    waitForAnotherDay(run);
  }
}

}  // namespace zo::keyin
