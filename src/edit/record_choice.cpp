/*
 * Shows the start screen and asks for the record to edit, returning only a number that names a
 * record of the file. chooseRecord opens and counts the file anew each round, so the limit follows
 * changes made meanwhile, and a bad answer brings the screen back without a message.
 */
#include <cmath>
#include <string>

#include "zo/amendr/amendr_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/key_reader.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {
namespace {

constexpr std::string_view kBottomLeft = "     <F10 then ENTER> to EXIT TO MAIN MENU    |    <F1 then ENTER>";
constexpr std::string_view kBottomRight = " for HELP     ";
// The bar must fill 80 columns exactly, 66 from the left part and 14 from the right, so new
// wording has to keep the sum.
static_assert(kBottomLeft.size() + kBottomRight.size() == 80);

// With 100 records, 100 passes while 0, 101 and 2.5 fail; NaN fails too, as its comparisons are
// false. This check is what makes the caller's cast to an integer exact.
bool isRecordOf(double number, std::int64_t lastRecord) {
  return number >= 1 && number <= static_cast<double>(lastRecord) && number == std::floor(number);
}

}  // namespace

void showStartScreen(platform::TextConsole& console) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  console.locate(2, 1);
  writeTitle(console, "  DATA FILE EDIT PROGRAM", color::LightCyan, color::Blue);
  console.locate(4, 1);
  console.write("      <F1>  ........ HELP SCREEN");
  console.locate(5, 1);
  console.write("      <F10> ........ MAIN MENU");
  console.locate(7, 1);
  console.write("      PRESS THE SPACE BAR FOR THE EDIT PROGRAM.");
  while (readKeyCode(console) != platform::key::Space) {
  }
}

std::int64_t chooseRecord(platform::Machine& machine) {
  platform::TextConsole& console = machine.console;
  for (;;) {
    const DailyFile file;
    const std::int64_t lastRecord = file.recordCount();
    console.setColor(color::LightCyan, color::Blue);
    console.clear();
    if (lastRecord < 1) {
      console.locate(3, 2);
      console.write(kBringDaysIn);
      // Goes back to row 2, above the line just written, since pressKeyThenMenu is given no
      // position.
      console.locate(2, 2);
      pressKeyThenMenu(machine, "THERE ARE NO RECORDS IN BRX.NDX TO EDIT.  PRESS A KEY FOR THE MAIN MENU.");
    }
    const float lastDate = file.readRecord(lastRecord).date;
    console.locate(1, 2);
    console.write("EDIT PROGRAM");
    console.locate(2, 2);
    console.writeLine("LAST RECORD NUMBER IS " + freeFormatItem(static_cast<float>(lastRecord)) +
                      "  ITS DATE IS " + freeFormatItem(lastDate));
    console.locate(3, 2);
    console.write("WHICH RECORD NUMBER DO WANT TO EDIT?");
    statusLine(console, kBottomLeft, kBottomRight, "", "", color::Red, color::LightGrey, color::LightCyan,
               color::Blue);
    // The question covers columns 2 to 37, so the answer starts at 40.
    console.locate(3, 40);
    const double number = textToNumber(console.readLine());
    // Only a record of the file: a whole number from 1 to the last.
    if (isRecordOf(number, lastRecord)) return static_cast<std::int64_t>(number);
  }
}

}  // namespace zo::amendr
