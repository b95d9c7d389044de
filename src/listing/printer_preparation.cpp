#include "lister_steps.h"
#include "zo/platform/program.h"
#include "zo/shared/printer_status.h"
#include "zo/shared/program_files.h"
#include "zo/shared/settings_files.h"

namespace zo::lister {

std::string preparePrinter(platform::Machine& machine) {
  const std::string port = loadUserMemo().printerPort;
  const std::string device(printerDeviceFor(port).value_or(""));
  // Any other port is waited for as printer 0 and fails once the listing opens the device.
  if (!waitForReadyPrinter(machine, port)) machine.switchTo(program_file::Lister);
  return device;
}

}  // namespace zo::lister
