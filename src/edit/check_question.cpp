/*
 * Draws the record under edit and the refusals of its line on fixed rows: the number on 5, the
 * editable text on 6, a hint on 7, messages on 19. showRecord puts the text up, editLine then
 * works at the same spot on the caller's string, and both refusal functions go through refuseLine.
 */
#include <string>

#include "amendr_steps.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/line_editor.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {
void showRecord(platform::TextConsole& console, std::int64_t recordNumber, const std::string& text) {
  writeAt(console, 5, 2, "RECORD NUMBER  ");
  console.setColor(color::Yellow, color::Blue);
  console.write(freeFormatItem(static_cast<float>(recordNumber)));
  console.setColor(color::LightCyan, color::Blue);
  console.writeLine("  AS IT IS NOW:");
  console.locate(6, 2);
  console.writeLine(text);
  console.setColor(color::LightGrey, color::Blue);
  writeAt(console, 7, 10, "(PRESS ENTER WHEN EDIT IS CORRECT)");
  console.setColor(color::LightCyan, color::Blue);
}

void editLine(platform::TextConsole& console, std::string& text) {
  console.setColor(color::Yellow, color::Brown);
  console.locate(6, 2);
  LineEditor(console, LineEditorForm::RecordEditor).edit(text);
}

namespace {

// A refused line's message on row 19, the rows below it cleared, with the console's beep.
void refuseLine(platform::TextConsole& console, const std::string& message) {
  // Blue has to come before the blanks: editLine sets a brown background and does not set it back
  // itself.
  console.setColor(color::LightCyan, color::Blue);
  // 80 blanks from column 1 cover a full row, so no tail of an older text stays behind.
  for (int row = 19; row <= 21; ++row) writeAt(console, row, 1, std::string(80, ' '));
  console.setColor(color::LightRed, color::Blue);
  writeAt(console, 19, 2, message);
  console.setColor(color::LightCyan, color::Blue);
  console.beep();
}

}  // namespace

void showTooFewValues(platform::TextConsole& console, std::size_t count) {
  refuseLine(console, "THE LINE HOLDS " + std::to_string(count) +
                          " OF THE 7 VALUES: PLEASE CORRECT IT, THEN PRESS ENTER.");
}

void showUnstorableValue(platform::TextConsole& console, std::size_t item, bool tooLarge) {
  // Items count from 0 but the message from 1, so item 6 shows as VALUE 7.
  refuseLine(console, "VALUE " + std::to_string(item + 1) +
                          (tooLarge ? " IS TOO LARGE" : " IS TOO CLOSE TO 0") +
                          " TO STORE: PLEASE CORRECT IT, THEN PRESS ENTER.");
}

}  // namespace zo::amendr
