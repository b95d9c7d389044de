/*
 * Ends a listing: a line tells where a print went or which records the file holds, then a loop
 * shows the key menu until a key leaves the program. The switch to another program leaves
 * runEndMenu by an exception, which the caller catches to close the device before passing it on.
 */
#include <string>

#include "lister_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"

namespace zo::lister {
namespace {

namespace key = platform::key;

constexpr std::string_view kFormFeed = "\f\r\n";

void showEndMenu(platform::TextConsole& console, const FunctionKeys& keys) {
  console.setColor(color::LightCyan, color::Blue);
  console.writeLine();
  console.writeLine("  Make a selection and press the F key.");
  console.setColor(color::Yellow, color::Blue);
  console.writeLine(keys.legendLine(kEndMenuKeys, {key::F1, key::F2, key::F6, key::F10}, " ", "  "));
}

// Closing waits for a print command to end; Esc ends that wait and the command, and the user
// still goes to the menu.
void closeForTheMenu(platform::PrinterChannel& device) {
  try {
    device.close();
  } catch (const platform::PrintCancelled&) {
  }
}

}  // namespace

void sayWhatWasListed(platform::TextConsole& console, const platform::PrinterChannel& device,
                      std::int64_t listed, std::int64_t lastRecord) {
  const std::string& deviceName = device.deviceName();
  // Port 0 stands for a device that is neither printer, such as "SCRN:".
  const int port = deviceName == "LPT1:" ? 1 : deviceName == "LPT2:" ? 2 : 0;
  if (listed > 0 && port == 0) return;  // the screen shows the lines themselves
  console.setColor(color::LightCyan, color::Blue);
  if (listed == 0) {
    console.writeLine("  No record listed: the file holds records 1 to " + std::to_string(lastRecord) + ".");
  } else {
    console.writeLine("  Printed to LPT" + std::to_string(port) + " (" + device.whereItWent() + ").");
  }
}

void runEndMenu(platform::Machine& machine, const FunctionKeys& keys, platform::PrinterChannel& device) {
  platform::TextConsole& console = machine.console;
  for (;;) {
    showEndMenu(console, keys);
    const platform::KeyCode code = readKeyOf(console, {key::F2, key::F6, key::F10});
    // F2 doesn't close the device here: the caller does so while the switch passes through it.
    if (code == key::F2) machine.switchTo(program_file::Lister);
    if (code == key::F10) {
      closeForTheMenu(device);
      machine.switchTo(program_file::Vadoz);
    }
    // F6 is the key left once F2 and F10 have gone. The flush sends the form feed on before the
    // menu waits for the next key.
    device.write(kFormFeed);
    device.flush();
  }
}

}  // namespace zo::lister
