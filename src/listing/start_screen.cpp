/*
 * Draws the opening screen and waits for the key that picks where the listing goes. The legends
 * come from the caller's key table, so the keys must be declared before chooseOutput is called.
 */
#include "lister_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::lister {
namespace {

namespace key = platform::key;

void drawStartScreen(platform::TextConsole& console, const FunctionKeys& keys) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  writeAt(console, 2, 2, "  DATA READING PROGRAM");
  console.setColor(color::LightBlue, color::Blue);
  writeAt(console, 2, 65, "b201.04");
  console.setColor(color::LightGrey, color::Blue);
  writeAt(console, 4, 2, "Program reads the BRX.NDX files.");
  writeAt(console, 5, 6, "To pause the screen display press the Pause key, any key to re-start.");
  writeAt(console, 6, 6, "To stop press the Space Bar.");
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 8, 10, "MAKE A SELECTION AND PRESS THE F KEY.");
  console.setColor(color::BrightWhite, color::Blue);
  int row = 9;
  // One legend a row, from F1 on row 9 to F10 on row 12. F1 is shown here but not among the keys
  // read below, because the key table gives it an action of its own.
  for (const platform::KeyCode choice : {key::F1, key::F3, key::F4, key::F10})
    writeAt(console, row++, 12, keys.legend(choice, kStartScreenKeys));
}

}  // namespace

Output chooseOutput(platform::Machine& machine, const FunctionKeys& keys) {
  drawStartScreen(machine.console, keys);
  const platform::KeyCode code = readKeyOf(machine.console, {key::F3, key::F4, key::F10});
  if (code == key::F10) machine.switchTo(program_file::Vadoz);
  // F10 has already left through the switch, so a key other than F3 is F4.
  return code == key::F3 ? Output::Screen : Output::Printer;
}

}  // namespace zo::lister
