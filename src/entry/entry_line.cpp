/*
 * Reads, edits and checks the line of seven data items typed for one day. readEntryLine returns a
 * line of fixed length, editEntryLine lets the user change it in place, and splitLine puts its
 * values into run.items and tells whether they can be stored.
 */
#include <optional>
#include <string>

#include "keyin_steps.h"
#include "zo/keyin/entry_values.h"
#include "zo/shared/colors.h"
#include "zo/shared/line_editor.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;
using platform::TextConsole;

// The message of a refused line, and the key that gives the line back for editing.
bool refuseLine(TextConsole& console, const std::string& message) {
  // Waits for a key after the message; the constant false lets splitLine return this call's result
  // as its own.
  writeAt(console, kMessageRow, 2, message, color::Yellow, kScreenBackground);
  console.readOneKey();
  return false;
}

}  // namespace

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
    // A line of 60 characters passes; one of 61 is wiped from the row and asked for again.
    if (line.size() <= kEntryLineLength) {
      blankColumns(console, kMessageRow, 2, kMessageWidth);
      // Padding brings the line to its full length: 25 typed characters are followed by 35 blanks.
      line.resize(kEntryLineLength, ' ');
      return line;
    }
    blankEcho(console, kEntryRow, 2);
    writeAt(console, kMessageRow, 2, "MORE THAN 60 CHARACTERS! PLEASE TYPE IT AGAIN.", color::Yellow,
            kScreenBackground);
    console.beep();
  }
}

void editEntryLine(TextConsole& console, std::string& line) {
  console.setColor(color::Yellow, color::Brown);
  console.locate(kEntryRow, 2);
  LineEditor(console, LineEditorForm::DataEntry).edit(line);
}

bool splitLine(KeyinRun& run, const std::string& line) {
  TextConsole& console = run.machine.console;
  screenColors(console);
  // The count stops at 8 for a line with too many values, and the first seven are already in
  // run.items by then. A line without values leaves the items as they were, and those are checked
  // below.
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

}  // namespace zo::keyin
