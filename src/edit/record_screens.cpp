/*
 * Draws the edit screens and reads the one-key answers that steer an edit. showRecord puts the
 * record on rows 5 to 7, numbersAreOk asks on row 9, editLine changes the text on row 6, and
 * refusals and the values to be written share rows 19 to 21. writeChosen relies on showValues
 * having drawn the question just before it. Both questions read keys through readAnswer, so small
 * letters count as capitals.
 */
#include <cctype>
#include <string>

#include "zo/amendr/amendr_steps.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/line_editor.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {
namespace {

constexpr std::string_view kCheckQuestion = "CHECK THE NUMBERS, ARE THEY OK (Y/N)?";

// One key without echo, upper case.
platform::KeyCode readAnswer(platform::TextConsole& console) {
  const platform::KeyCode code = console.readOneKey();
  // toupper is defined only for unsigned char values and EOF, so codes outside 0 to 255 go back
  // untouched.
  return code >= 0 && code < 256 ? std::toupper(code) : code;
}

std::string recordNumberText(std::int64_t recordNumber) {
  return freeFormatItem(static_cast<float>(recordNumber));
}

}  // namespace

void showRecord(platform::TextConsole& console, std::int64_t recordNumber, const std::string& text) {
  writeAt(console, 5, 2, "RECORD NUMBER  ");
  console.setColor(color::Yellow, color::Blue);
  console.write(recordNumberText(recordNumber));
  console.setColor(color::LightCyan, color::Blue);
  console.writeLine("  AS IT IS NOW:");
  console.locate(6, 2);
  console.writeLine(text);
  console.setColor(color::LightGrey, color::Blue);
  writeAt(console, 7, 10, "(PRESS ENTER WHEN EDIT IS CORRECT)");
  console.setColor(color::LightCyan, color::Blue);
}

bool numbersAreOk(platform::TextConsole& console) {
  for (;;) {
    console.setColor(color::Red, color::LightGrey);
    writeAt(console, 9, 2, kCheckQuestion);
    console.setColor(color::LightCyan, color::Blue);
    // The question fills columns 2 to 38; the cursor waits at 40.
    console.locate(9, 40);
    console.setCursorShape(3, 5);
    console.showCursor(true);
    const platform::KeyCode answer = readAnswer(console);
    // Wiped after every key, in the blue set above, so the row is blank when the caller goes on; a
    // key other than Y or N draws the question again without a beep.
    writeAt(console, 9, 2, std::string(kCheckQuestion.size(), ' '));
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

void editLine(platform::TextConsole& console, std::string& text) {
  console.setColor(color::Yellow, color::Brown);
  console.locate(6, 2);
  LineEditor(console, LineEditorForm::RecordEditor).edit(text);
}

namespace {

// A refused line's message on row 19, the rows below it cleared, with the console's beep.
void refuseLine(platform::TextConsole& console, const std::string& message) {
  // Set before the blanks are written, as editLine sets a brown background and does not set it
  // back itself.
  console.setColor(color::LightCyan, color::Blue);
  // These rows also hold the values and the write question, which must not stand beside a refusal.
  for (int row = 19; row <= 21; ++row) writeAt(console, row, 1, std::string(80, ' '));
  console.setColor(color::LightRed, color::Blue);
  writeAt(console, 19, 2, message);
  console.setColor(color::LightCyan, color::Blue);
  console.beep();
}

}  // namespace

void showTooFewValues(platform::TextConsole& console, std::size_t count) {
  refuseLine(console,
             "THE LINE HOLDS " + std::to_string(count) + " OF THE 7 VALUES: PLEASE CORRECT IT, THEN PRESS ENTER.");
}

void showUnstorableValue(platform::TextConsole& console, std::size_t item, bool tooLarge) {
  // The item is counted from 0, the message from 1: item 0 shows as VALUE 1.
  refuseLine(console, "VALUE " + std::to_string(item + 1) + (tooLarge ? " IS TOO LARGE" : " IS TOO CLOSE TO 0") +
                          " TO STORE: PLEASE CORRECT IT, THEN PRESS ENTER.");
}

void showValues(platform::TextConsole& console, std::int64_t recordNumber, const DailyRecord& values) {
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 19, 2, "THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD ");
  console.setColor(color::Yellow, color::Blue);
  console.writeLine(recordNumberText(recordNumber));
  console.setColor(color::LightCyan, color::Blue);
  std::string list;
  // Same order as in the text line, so the user can compare the two.
  for (const float value :
       {values.date, values.adv, values.dec, values.vol, values.upVol, values.downVol, values.oex}) {
    if (!list.empty()) list += "   ";
    list += freeFormatItem(value);
  }
  console.locate(20, 2);
  // The added blanks cover what a longer earlier list left: 50 characters over 60 leave 10 to
  // hide, within the 37.
  console.writeLine(list + std::string(37, ' '));
  const std::pair<int, std::string_view> parts[] = {{color::LightCyan, "PRESS"},
                                                    {color::Yellow, "  W  "},
                                                    {color::LightCyan, "TO WRITE THE FILE;  OR"},
                                                    {color::Yellow, "  E  "},
                                                    {color::LightCyan, "TO EDIT THE NUMBERS FIRST."}};
  console.locate(21, 2);
  for (const auto& [foreground, text] : parts) {
    console.setColor(foreground, color::Blue);
    console.write(text);
  }
  console.writeLine();
}

bool writeChosen(platform::TextConsole& console) {
  // The parts take 5 + 5 + 22 + 5 + 26 = 63 characters, columns 2 to 64, so the cursor stands one
  // blank past the question. showValues ended that line, hence the new position.
  console.locate(21, 66);
  for (;;) {
    const platform::KeyCode answer = readAnswer(console);
    if (answer == 'W') return true;
    if (answer == 'E') return false;
    console.beep();
  }
}

}  // namespace zo::amendr
