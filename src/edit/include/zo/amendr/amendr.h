#pragma once
// AMENDR, the record editor: the user names a record of BRX.NDX, corrects its seven values
// as one line of text, checks what the line gives and writes them back over the same record.

#include <cstdint>

#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::amendr {

const HelpText& amendrHelpText();  // built from amendr_help.txt

inline constexpr HelpStyle kHelpStyle{5, kHelpHeaderEmbedded};
// From the title to the page that ends with "END".
inline constexpr std::int16_t kHelpFirst = 1;
inline constexpr std::int16_t kHelpLast = 11;

void runAmendr(platform::Machine& machine);

}  // namespace zo::amendr
