#pragma once
// Printing the chart on the screen: the printer type and port of the user memo choose the
// stream and the port; the dump waits for a ready printer, then sends the page band by band
// (or row by row) and stops at once on Esc.

#include <optional>
#include <string>
#include <string_view>

#include "zo/chart/print/dump_streams.h"

namespace zo::platform {
struct Machine;
class GraphicsCanvas;
}  // namespace zo::platform

namespace zo::chart {

enum class PrintOutcome {
  NotAPrinterType,   // printerType neither "E" nor "L": nothing happens
  NotAPort,          // printerPort neither "1" nor "2": nothing sent, a message says so
  CancelledWaiting,  // Esc while the printer was not ready: the device was never opened
  Printed,           // the whole page went out
  Abandoned,         // Esc during the dump: the units already sent stay sent
  DeviceFailed,      // the device could not be opened or failed: a message says so
};

// The key loop's Alt+P. `canvas` is what is printed; messages appear on the machine's canvas
// (the screen), whose top text row is put back as it was once the message has been seen.
PrintOutcome printChart(platform::Machine& machine, const platform::GraphicsCanvas& canvas,
                        std::string_view printerType, std::string_view printerPort);

PrintOutcome dumpDotMatrix(platform::Machine& machine, const platform::GraphicsCanvas& canvas,
                           std::string_view printerPort);
PrintOutcome dumpLaser(platform::Machine& machine, const platform::GraphicsCanvas& canvas,
                       std::string_view printerPort);
// The dump, then a few seconds' notice on the top row of where a printed page went.
PrintOutcome dumpPage(platform::Machine& machine, const platform::GraphicsCanvas& canvas,
                      std::string_view printerPort, const DumpFormat& format);
// The dump alone: the ready wait, the stream and the close, a message only on a failure. A
// printed page's destination as the channel says it (a file, or the pages it was drawn as)
// goes to `wentTo` when one is given.
PrintOutcome runDump(platform::Machine& machine, const platform::GraphicsCanvas& canvas,
                     std::string_view printerPort, const DumpFormat& format, std::string* wentTo = nullptr);

}  // namespace zo::chart
