/*
 * Shows where the daily file ends and asks for the number of the record to be typed. The count
 * drawn on the screen is also the limit the answer is checked against, so both functions need the
 * same one. The question repeats until a number from 1 to the count + 1 is typed, or 0 leaves for
 * a fresh start.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "keyin_steps.h"
#include "zo/keyin/entry_values.h"
#include "zo/platform/screen.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;
using platform::TextConsole;

// Single precision holds whole numbers exactly up to 16,777,216; a larger count may be shown
// rounded.
std::string numberItem(std::int64_t value) { return freeFormatItem(static_cast<float>(value)); }

std::string upperCaseText(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for a negative char other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void drawRecordNumberScreen(KeyinRun& run, const DailyFile& file, std::int64_t count) {
  TextConsole& console = run.machine.console;
  screenColors(console);
  console.clear();
  // F10 goes off here, at the start of each day's entry, so it is no longer live while the numbers
  // are typed.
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
    // Records are numbered from 1, so the count is also the number of the last record; the empty
    // case above keeps record 0 from being read.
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
    // Does not return, so below this line the number is either valid or refused.
    if (check == RecordNumberCheck::StartOver) switchToStartOver(run);
    const int echoEnd = console.cursorRow() - 1;
    if (check == RecordNumberCheck::Valid) {
      // The accepted number stays on its row; only what lies below it is cleared, an old refusal
      // or a wrapped echo. After a refusal and a short answer, that is rows 10 to 11.
      if (refusedBefore || echoEnd > kRecordRow)
        blankRows(console, kRecordRow + 1, std::max(echoEnd, kRecordMessageRow));
      return record;
    }
    blankEcho(console, kRecordRow, 2);
    // With 250 records the range shown is 1 to 251, the last of these appending.
    writeAt(console, kRecordMessageRow, 2,
            "PLEASE TYPE A WHOLE NUMBER FROM 1 TO " + std::to_string(count + 1) + ", OR 0 TO START OVER.",
            color::LightRed, kScreenBackground);
    console.beep();
    refusedBefore = true;
  }
}

}  // namespace zo::keyin
