// The printer selection: type E or L, port 1 or 2, confirmed with Y, written to MEM1 with its
// other items as the file holds them.
#include <string>

#include "setvals_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/settings_files.h"

namespace zo::setvals {
namespace {

// The answer key; asks again with a beep until it is one of `accepted`. The prompt is written
// again at the same place each time.
char askOneOf(platform::TextConsole& console, int row, std::string_view prompt, std::string_view accepted) {
  for (;;) {
    writeAt(console, row, 6, prompt);
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer > 0 && answer < 256 && accepted.find(static_cast<char>(answer)) != std::string_view::npos)
      return static_cast<char>(answer);
    console.beep();
  }
}

// A setting as the current settings line shows it: a damaged MEM1 may hold a long one, which
// would run over the rows below and scroll the screen; it is cut, with a mark.
std::string shown(std::string_view setting) {
  constexpr std::size_t kLongestShown = 10;
  if (setting.size() <= kLongestShown) return std::string(setting);
  return std::string(setting.substr(0, kLongestShown)) + "...";
}

void showCurrentSettings(platform::TextConsole& console, const FunctionKeys& keys, const UserMemo& memo) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  writeAt(console, 1, 2, "SELECTING A PRINTER TYPE");
  console.setColor(color::LightGrey, color::Blue);
  writeAt(console, 2, 2,
          keys.legendLine(kPrinterScreenKeys, {platform::key::F1, platform::key::F10}, "", "     "));
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 3, 2, "The current settings are: Printer = ");
  console.setColor(color::Yellow, color::Blue);
  console.write(shown(memo.printerType));
  console.setColor(color::LightCyan, color::Blue);
  console.write("         Port = ");
  console.setColor(color::Yellow, color::Blue);
  console.write(shown(memo.printerPort));
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 6, 6, "Select a printer (or a compatible type).");
  writeAt(console, 8, 6, "#1. Dot-Matrix  Epson Emulation             (E)");
  writeAt(console, 9, 6, "#2. LaserJet    Hewlett Packard Emulation   (L)");
}

}  // namespace

void selectPrinter(platform::TextConsole& console, const FunctionKeys& keys) {
  for (;;) {
    const UserMemo memo = loadUserMemo();
    showCurrentSettings(console, keys, memo);
    const char type = askOneOf(console, 11, "To select type  E  or  L.", "EL");
    console.setColor(color::Yellow, color::Blue);
    writeAt(console, 13, 6, std::string("You selected ") + type);
    const char port =
        askOneOf(console, 15, "Which Printer Port are you using?  LPT: 1  or  LPT: 2  (Type 1 or 2)", "12");
    writeAt(console, 17, 6, std::string("Your Printer Port is ") + port);
    console.setColor(color::LightCyan, color::Blue);
    const char answer =
        askOneOf(console, 19, "Check your selections, press Y to confirm or press N to try again.", "YN");
    if (answer == 'N') continue;  // the file's settings are read and shown again
    // MEM1 read again under the writer lock, only the printer items set: a chart's last record
    // written since the screen started stays, and every other item as the file holds it.
    changeUserMemo({.printerType = type, .printerPort = port});
    return;
  }
}

}  // namespace zo::setvals
