#pragma once
// KEYIN, the data entry program: adds days to the daily file BRX.NDX, typed by hand one day
// at a time (F8 or F5) or converted from a market-quotes download saved as BRX.TXT (F7),
// with a help topic for each (F1, F2).

#include <cstdint>

#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::keyin {

const HelpText& keyinHelpText();  // built from keyin_help.txt

inline constexpr HelpStyle kKeyinHelpStyle{5, kHelpHeaderEmbedded};

// A help topic's permitted top lines: from its first line to the top line whose page ends
// with the topic's closing line.
struct HelpTopic {
  std::int16_t first;
  std::int16_t last;
};
inline constexpr HelpTopic kManualEntryHelp{1, 124};
inline constexpr HelpTopic kAutoEntryHelp{148, 199};

void runKeyin(platform::Machine& machine);

}  // namespace zo::keyin
