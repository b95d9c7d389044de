#pragma once
// The printer port's device and status query the chart printing and the data listing share.

#include <optional>
#include <string_view>

namespace zo::platform {
struct Machine;
}

namespace zo {

// The status bit that means the printer cannot print (the I/O-error bit, value 8).
constexpr int kPrinterFaultBit = 8;

// The device of a printer port of MEM1: "LPT1:" for port "1", "LPT2:" for "2", nothing for any
// other text.
std::optional<std::string_view> printerDeviceFor(std::string_view printerPort);

// The printer index a port text asks about: 1 for "2", 0 for "1" and for anything else.
int printerIndexOf(std::string_view port);

// Whether the printer of `port` ("1" or "2") reports a fault. Only the I/O-error bit counts:
// a printer that says it is busy or out of paper is not at fault.
bool printerFault(platform::Machine& machine, std::string_view port);

// The wait for a ready printer before anything is sent: while the printer of `port` reports a
// fault, one beep and a pause of a second (a key ends it early), nothing shown. True once the
// printer is ready; false when Esc was pressed while it was not.
bool waitForReadyPrinter(platform::Machine& machine, std::string_view port);

}  // namespace zo
