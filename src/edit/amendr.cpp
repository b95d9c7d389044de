/*
 * Runs one edit session: choose a record, turn it into a line of text, and go round checking and
 * editing that line until its values are written. The text is the only thing the loop changes; the
 * record as first read stays fixed, both to tell which items were changed and to let the write
 * compare the file. Each refusal and each "no" goes through editLine and back to the check, so
 * nothing reaches writeThenContinue without passing it again.
 */
#include "zo/amendr/amendr.h"

#include <optional>
#include <string>

#include "amendr_steps.h"
#include "zo/amendr/record_text.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"

namespace zo::amendr {

void runAmendr(platform::Machine& machine) {
  FunctionKeys keys(machine);
  keys.declare({
      {platform::key::F1,
       keys.helpThenRestart(amendrHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Amendr),
       {"<F1>  ........ HELP SCREEN", "<F1 then ENTER> for HELP"}},
      {platform::key::F10,
       keys.switchToMenu(),
       {"<F10> ........ MAIN MENU", "<F10 then ENTER> to EXIT TO MAIN MENU"}},
  });

  platform::TextConsole& console = machine.console;
  showStartScreen(console, keys);
  std::int64_t recordNumber = 0;
  std::optional<RecordAsRead> chosen;
  while (!chosen) {
    recordNumber = chooseRecord(machine, keys);
    chosen = readForEditing(recordNumber);
  }
  const RecordAsRead& read = *chosen;
  const DailyRecord& stored = read.record;
  std::string text = recordText(stored);
  showRecord(console, recordNumber, text);
  for (;;) {
    if (!askNumbersAreOk(console, kCheckRow)) {
      editLine(console, text);
      continue;
    }
    // Split anew each round, since editLine changes the text in place.
    const std::vector<std::string> items = splitRecordText(text);
    const std::optional<DailyRecord> values = valuesFromItems(items, stored);
    if (!values) {
      showTooFewValues(console, items.size());
      editLine(console, text);
      continue;
    }
    // A value the file cannot hold (an infinity, or 0 for a number that is not 0) is never
    // offered for writing.
    if (const std::optional<UnstorableItem> unstorable = firstUnstorableItem(items, stored)) {
      showUnstorableValue(console, unstorable->item, unstorable->tooLarge);
      editLine(console, text);
      continue;
    }
    showValues(console, recordNumber, *values);
    if (writeChosen(console)) writeThenContinue(machine, recordNumber, read, *values);
    // Reached only after E, because writeThenContinue does not return.
    editLine(console, text);
  }
}

}  // namespace zo::amendr
