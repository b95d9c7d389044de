#include "lister_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/key_reader.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo::lister {
namespace {

namespace key = platform::key;

void drawStartScreen(platform::TextConsole& console) {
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
  constexpr std::string_view kChoices[] = {"F1 .... Help", "F3 .... Display to Screen",
                                           "F4 .... Display to Printer", "F10 ... Quit to Main Menu"};
  int row = 9;
  for (std::string_view choice : kChoices) writeAt(console, row++, 12, choice);
}

}  // namespace

Output chooseOutput(platform::Machine& machine) {
  drawStartScreen(machine.console);
  for (;;) {
    const platform::KeyCode code = readKeyCode(machine.console);
    if (code == key::F3) return Output::Screen;
    if (code == key::F4) return Output::Printer;
    if (code == key::F10) machine.switchTo(program_file::Vadoz);
    refusalTone(machine.console);
  }
}

}  // namespace zo::lister
