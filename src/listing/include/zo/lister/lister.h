#pragma once
// LISTER, the data listing: the user picks the screen or the printer, types a range of record
// numbers and watches the records of BRX.NDX go by, one line a day; a small menu follows.

#include <cstdint>

#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::lister {

const HelpText& listerHelpText();  // built from lister_help.txt

inline constexpr HelpStyle kHelpStyle{5, kHelpHeaderEmbedded};
// The help is one page: its first line is the only top line.
inline constexpr std::int16_t kHelpFirst = 1;
inline constexpr std::int16_t kHelpLast = 1;

inline constexpr const char* kDeviceErrorMessage = "DEVICE ERROR? Press a key to start over.";

void runLister(platform::Machine& machine);

}  // namespace zo::lister
