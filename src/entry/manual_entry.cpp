#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "keyin_steps.h"
#include "zo/keyin/entry_values.h"
#include "zo/platform/screen.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/line_editor.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;
using platform::TextConsole;

constexpr int kRecordRow = 9;
constexpr int kRecordMessageRow = 11;
constexpr int kEntryRow = 15;
constexpr int kFirstCheckRow = 17;
constexpr int kRefusalRow = 22;  // a refused write's message, rows 22 and 23
constexpr int kMessageRow = 23;
constexpr int kMessageWidth = 78;  // the columns of row 23 a split clears

std::string numberItem(std::int64_t value) { return freeFormatItem(static_cast<float>(value)); }

std::string upperCaseText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

[[noreturn]] void switchToStartOver(KeyinRun& run) { run.machine.switchTo(program_file::Keyin); }

// A typed line's echo wraps past column 80: blanks it from `column` of `row` down to the
// row before the cursor, where the line end left it.
void blankEcho(TextConsole& console, int row, int column) {
  const int lastRow = std::max(row, console.cursorRow() - 1);
  blankColumns(console, row, column, platform::kColumns - column + 1);
  if (lastRow > row) blankRows(console, row + 1, lastRow);
}

void drawRecordNumberScreen(KeyinRun& run, const DailyFile& file, std::int64_t count) {
  TextConsole& console = run.machine.console;
  screenColors(console);
  console.clear();
  run.keys.setLive(key::F10, false);
  statusLine(console, run.keys.legendLine(kRecordQuestionBar, {key::F1, '0'}, "  ", "  "), color::Black,
             color::LightGrey, kScreenForeground, kScreenBackground);
  if (count == 0) {
    // No day to show: the first day typed starts the file.
    const std::string name = file.path().filename().string();
    writeAt(console, 3, 2, "THE DAILY FILE " + name + (file.exists() ? " IS EMPTY." : " IS MISSING."),
            kScreenForeground, kScreenBackground);
    writeAt(console, 4, 2, "THE DAY YOU ENTER NOW STARTS IT AS RECORD 1.", color::LightGreen,
            kScreenBackground);
  } else {
    const DailyRecord last = file.readRecord(count);
    writeAt(console, 3, 2,
            "LAST RECORD NUMBER IN THE FILE IS " + numberItem(count) + "    ITS DATE IS " +
                freeFormatItem(last.date),
            kScreenForeground, kScreenBackground);
  }
  writeAt(console, 5, 2, "NEXT RECORD NUMBER SHOULD BE " + numberItem(count + 1), kScreenForeground,
          kScreenBackground);
  writeAt(console, 7, 2, "ENTER TODAY'S RECORD NUMBER ", color::Yellow, kScreenBackground);
  writeIn(console, " (THEN PRESS ENTER)", kScreenForeground);
}

// Steps 7 and 8, asked again while the number is refused. 0 starts KEYIN over.
float askRecordNumber(KeyinRun& run, std::int64_t count) {
  TextConsole& console = run.machine.console;
  bool refusedBefore = false;
  for (;;) {
    screenColors(console);
    console.locate(kRecordRow, 2);
    const double typed = textToNumber(upperCaseText(console.readLine()));
    const float record = toSingle(typed);
    // A number single precision turns into 0 is not the 0 that starts over.
    const RecordNumberCheck check =
        fitsSingle(typed) ? checkRecordNumber(record, count) : RecordNumberCheck::Refused;
    if (check == RecordNumberCheck::StartOver) switchToStartOver(run);
    const int echoEnd = console.cursorRow() - 1;
    if (check == RecordNumberCheck::Valid) {
      if (refusedBefore || echoEnd > kRecordRow)
        blankRows(console, kRecordRow + 1, std::max(echoEnd, kRecordMessageRow));
      return record;
    }
    blankEcho(console, kRecordRow, 2);
    writeAt(console, kRecordMessageRow, 2,
            "PLEASE TYPE A WHOLE NUMBER FROM 1 TO " + std::to_string(count + 1) + ", OR 0 TO START OVER.",
            color::LightRed, kScreenBackground);
    console.beep();
    refusedBefore = true;
  }
}

// Steps 9 to 12: the entry line, padded to 60 characters. A longer line is refused and typed
// again, so nothing typed is ever cut away unseen.
std::string readEntryLine(KeyinRun& run, float record) {
  TextConsole& console = run.machine.console;
  writeAt(console, 10, 2, "YOU ARE USING ", color::Yellow, kScreenBackground);
  writeIn(console, freeFormatItem(record), color::BrightWhite);
  writeIn(console, " AS THE RECORD NUMBER.", color::Yellow);
  statusLine(console, run.keys.legendLine(kEntryLineBar, {key::F1}, "  ", ""), color::Black, color::LightGrey,
             kScreenForeground, kScreenBackground);
  writeAt(console, 12, 2, "ENTER TODAY'S 7 DATA ITEMS WITH COMMAS,", kScreenForeground, kScreenBackground);
  writeIn(console, " THEN CHECK ENTRY AND PRESS ENTER.", color::Yellow);
  writeAt(console, 13, 2, "DATE, ADV, DEC, VOL, UP VOL, DOWN VOL, OEX", kScreenForeground, kScreenBackground);
  for (;;) {
    screenColors(console);
    console.locate(kEntryRow, 2);
    std::string line = console.readLine();
    if (line.size() <= kEntryLineLength) {
      blankColumns(console, kMessageRow, 2, kMessageWidth);
      line.resize(kEntryLineLength, ' ');
      return line;
    }
    blankEcho(console, kEntryRow, 2);
    writeAt(console, kMessageRow, 2, "MORE THAN 60 CHARACTERS! PLEASE TYPE IT AGAIN.", color::Yellow,
            kScreenBackground);
    console.beep();
  }
}

// Step 14: the line in the edit colours, corrected in place.
void editEntryLine(TextConsole& console, std::string& line) {
  console.setColor(color::Yellow, color::Brown);
  console.locate(kEntryRow, 2);
  LineEditor(console, LineEditorForm::DataEntry).edit(line);
}

// The message of a refused line, and the key that gives the line back for editing.
bool refuseLine(TextConsole& console, const std::string& message) {
  writeAt(console, kMessageRow, 2, message, color::Yellow, kScreenBackground);
  console.readOneKey();
  return false;
}

// Steps 15 and 16: false when the line holds more than seven values, or a value the file
// cannot hold (it would be stored as an infinity, or as 0 although it is not 0).
bool splitLine(KeyinRun& run, const std::string& line) {
  TextConsole& console = run.machine.console;
  screenColors(console);
  const std::size_t count = splitEntryLine(line, run.items);
  if (count > 0) blankColumns(console, kMessageRow, 2, kMessageWidth);
  if (count > kEntryValues) return refuseLine(console, "TOO MANY NUMBERS! PRESS A KEY TO START AGAIN.");
  if (const std::optional<UnstorableValue> value = firstUnstorableValue(run.items)) {
    return refuseLine(console, std::string(kEntryValueNames[value->item]) +
                                   (value->tooLarge ? " IS TOO LARGE" : " IS TOO CLOSE TO 0") +
                                   " TO STORE! PRESS A KEY TO START AGAIN.");
  }
  return true;
}

// Steps 18 to 20: the values as they will be written.
void showSecondCheck(TextConsole& console, float record, const DailyRecord& values) {
  writeAt(console, 19, 2, "THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD ", kScreenForeground,
          kScreenBackground);
  writeIn(console, freeFormatItem(record), color::Yellow);
  console.writeLine();
  screenColors(console);
  std::string shown = entryValuesText(values);
  shown.resize(std::max(shown.size(), static_cast<std::size_t>(platform::kColumns - 1)), ' ');
  writeAt(console, 20, 2, shown, kScreenForeground, kScreenBackground);
  writeAt(console, 21, 2, "PRESS", kScreenForeground, kScreenBackground);
  writeIn(console, "  W  ", color::Yellow);
  writeIn(console, "TO WRITE THE FILE;  OR", kScreenForeground);
  writeIn(console, "  E  ", color::Yellow);
  writeIn(console, "TO EDIT THE NUMBERS FIRST.", kScreenForeground);
}

// Step 21: true for "W", false for "E"; "0" starts over.
bool writeChosen(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  for (;;) {
    console.locate(21, 66);
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'E') return false;
    if (answer == 'W') return true;
    if (answer == '0') switchToStartOver(run);
  }
}

enum class DayWrite {
  Written,
  Busy,     // another program holds the writer lock: W may be tried again
  Changed,  // the file is no longer the one the record number was chosen against
};

// Step 22: one 28-byte write in place, replacing record `record` or appending when it is
// count + 1, under the writer lock and only into the file the count was read from.
DayWrite writeDay(DailyFile& file, const FileSnapshot& seen, float record, const DailyRecord& values,
                  std::string& refusal) {
  std::optional<WriterLock> lock;
  try {
    lock.emplace(file.path());
  } catch (const WriteRefused& refused) {
    refusal = refused.what();
    return DayWrite::Busy;
  }
  try {
    requireUnchanged(file.path(), seen);
  } catch (const WriteRefused& refused) {
    refusal = refused.what();
    return DayWrite::Changed;
  }
  file.writeRecord(static_cast<std::int64_t>(record), values);
  return DayWrite::Written;
}

// A refused write: its message from row 22 (a sentence a row where it is longer than one),
// nothing written.
void showRefusal(TextConsole& console, const std::string& refusal) {
  int row = kRefusalRow;
  for (const std::string& sentence : messageRows(refusal, 2))
    writeAt(console, row++, 2, sentence, color::LightRed, kScreenBackground);
  screenColors(console);
  console.beep();
}

// Steps 23 and 24: returns on "C" (another day); "M" goes to the menu.
void waitForAnotherDay(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  writeAt(console, 22, 8, "FILE UPDATED, PRESS  ", color::LightGreen, kScreenBackground);
  writeIn(console, "C", color::Yellow);
  writeIn(console, "  TO CONTINUE OR", color::LightGreen);
  writeIn(console, "  M", color::Yellow);
  writeIn(console, "  FOR MAIN MENU.", color::LightGreen);
  screenColors(console);
  for (;;) {
    const platform::KeyCode answer = upperCaseKey(console.readKey());
    if (answer == 'C') return;
    if (answer == 'M') run.machine.switchTo(program_file::Vadoz);
  }
}

}  // namespace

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
