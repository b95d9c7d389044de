#pragma once
// PRUNER: removes one record from the daily file BRX.NDX. Every later record moves one record
// number down; the file is rewritten whole through BRX.$$$ and renamed over the old one, so
// the daily file is either as it was or without the record, never missing or short.

#include <cstdint>

#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::pruner {

const HelpText& prunerHelpText();  // built from pruner_help.txt
inline constexpr HelpStyle kHelpStyle{4, kHelpHeaderEmbedded};
// The text is one page: its only top line is the first.
inline constexpr std::int16_t kHelpFirst = 1;
inline constexpr std::int16_t kHelpLast = 1;

void runPruner(platform::Machine& machine);

}  // namespace zo::pruner
