#include "zo/shared/printer_status.h"

#include "zo/platform/program.h"

namespace zo {

int printerIndexOf(std::string_view port) { return port == "2" ? 1 : 0; }

bool printerFault(platform::Machine& machine, std::string_view port) {
  return (machine.printerStatus(printerIndexOf(port)) & kPrinterFaultBit) != 0;
}

}  // namespace zo
