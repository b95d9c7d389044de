/*
 * Small drawing helpers shared by the screens: titles, text at a position, the bottom status bar,
 * blank rows, the refusal tone and the last message before the menu. They work directly on the
 * console's current color and cursor, so what each one leaves behind matters to the next write.
 */
#include "zo/shared/screen_pieces.h"

#include <string>

#include "zo/platform/program.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"

namespace zo {

void writeTitle(platform::TextConsole& console, std::string_view title, int foreground, int background) {
  console.setColor(foreground, background);
  console.write(title);
  console.setColor(color::LightBlue, background);
  console.write(" " + std::string(kVersionLabel));
  console.setColor(foreground, background);
}

void writeAt(platform::TextConsole& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.write(text);
}

// The colors stay set afterwards, so later writes without colors of their own use them too.
void writeAt(platform::TextConsole& console, int row, int column, std::string_view text, int foreground,
             int background) {
  console.setColor(foreground, background);
  writeAt(console, row, column, text);
}

// The cursor goes back to where it was, but the colors become the `after` pair the caller passes,
// not the ones in force before the call.
void statusLine(platform::TextConsole& console, std::string_view bar, int foreground, int background,
                int afterForeground, int afterBackground) {
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  std::string shown(bar);
  shown.resize(static_cast<std::size_t>(platform::kColumns), ' ');  // cut at column 80, where the row ends
  console.setColor(foreground, background);
  console.locate(platform::kRows, 1);
  console.write(shown);
  console.setColor(afterForeground, afterBackground);
  console.locate(row, column);
}

// Blanks the row in the current colors, so set the background first; the cursor position is kept.
void blankRow(platform::TextConsole& console, int row) {
  const int cursorRow = console.cursorRow();
  const int cursorColumn = console.cursorColumn();
  writeAt(console, row, 1, std::string(static_cast<std::size_t>(platform::kColumns), ' '));
  console.locate(cursorRow, cursorColumn);
}

void refusalTone(platform::TextConsole& console) { console.tone(kRefusalToneHz, kRefusalToneTicks); }

void pressKeyThenMenu(platform::Machine& machine, std::string_view message) {
  machine.console.setColor(color::LightRed, color::Blue);
  machine.console.writeLine(message);
  machine.console.setColor(color::LightCyan, color::Blue);
  // Holds the message on the screen until a key is pressed; which key it was does not matter.
  machine.console.readOneKey();
  machine.switchTo(program_file::Vadoz);
}

}  // namespace zo
