/*
 * Maps the memo's printer port to a device name and a status index, and waits for a printer
 * without a fault, beeping between looks until it is ready or Esc is pressed.
 */
#include "zo/shared/printer_status.h"

#include <optional>

#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo {
namespace {
constexpr double kReadyWaitSeconds = 1.0;
}

std::optional<std::string_view> printerDeviceFor(std::string_view printerPort) {
  if (printerPort == "1") return "LPT1:";
  if (printerPort == "2") return "LPT2:";
  return std::nullopt;
}

// Any port but "2" counts as the first printer here, whereas printerDeviceFor gives no device for
// an unknown one.
int printerIndexOf(std::string_view port) { return port == "2" ? 1 : 0; }

bool printerFault(platform::Machine& machine, std::string_view port) {
  return (machine.printerStatus(printerIndexOf(port)) & kPrinterFaultBit) != 0;
}

bool waitForReadyPrinter(platform::Machine& machine, std::string_view port) {
  platform::TextConsole& console = machine.console;
  for (;;) {
    const std::optional<platform::KeyCode> key = console.pollKey();
    // Checked before the key, so a ready printer wins over an Esc read in the same round.
    if (!printerFault(machine, port)) return true;
    if (key == platform::key::Esc) return false;
    console.beep();
    console.pause(kReadyWaitSeconds);
  }
}

}  // namespace zo
