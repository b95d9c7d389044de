#pragma once
// The steps of a LISTER run, in the order the run takes them.

#include <cstdint>
#include <string>

#include "zo/shared/function_keys.h"

namespace zo::platform {
struct Machine;
class PrinterChannel;
class TextConsole;
}  // namespace zo::platform

namespace zo::lister {

// Where the program shows its keys: the places of its key table's legends.
enum KeyPlace : int { kStartScreenKeys, kEndMenuKeys };

enum class Output { Screen, Printer };

// The start screen, then F3 (screen) or F4 (printer); F10 switches to the main menu and every
// other key sounds the refusal tone. (start_screen.cpp)
Output chooseOutput(platform::Machine& machine, const FunctionKeys& keys);

struct Range {
  float start = 0;
  float stop = 0;
};

// The last record's number and date, then the typed "start,stop" line. (range_prompt.cpp)
Range askRange(platform::TextConsole& console, std::int64_t lastRecord, float lastDate);

// The device the printer port of MEM1 names ("LPT1:" or "LPT2:"; empty for any other port),
// after the wait for a ready printer. Esc during the wait starts the program afresh.
// (printer_preparation.cpp)
std::string preparePrinter(platform::Machine& machine);

// Writes an empty line and the record line for every record from `range.start` on, until the
// record numbered `range.stop`, the Space Bar, or the last record of the file; a start below
// record 1 lists from record 1. Returns how many records it listed. (listing.cpp)
std::int64_t listRecords(platform::Machine& machine, platform::PrinterChannel& device, const Range& range);

// Below what was listed: where a print went ("Printed to LPT1 (LPT1.PRN).", or the pages it was
// drawn as), or, when the range held no record of the file, which records it holds.
void sayWhatWasListed(platform::TextConsole& console, const platform::PrinterChannel& device,
                      std::int64_t listed, std::int64_t lastRecord);

// The end menu below the listing: F2 runs again, F6 ejects a page and shows the menu again,
// F10 closes the device and switches to the main menu. Never returns. (end_menu.cpp)
[[noreturn]] void runEndMenu(platform::Machine& machine, const FunctionKeys& keys,
                             platform::PrinterChannel& device);

}  // namespace zo::lister
