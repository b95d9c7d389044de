#pragma once
// GUIDEM (the main menu's topics) and GUIDEX (the main menu's exit menu): each shows one
// range of its help text and, on Esc, goes back to the main menu.

#include <array>
#include <cstdint>
#include <optional>

#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo::help {

const HelpText& guidemHelpText();  // built from guidem_help.txt
const HelpText& guidexHelpText();  // built from guidex_help.txt

inline constexpr HelpStyle kGuidemStyle{4, kHelpHeaderStandAlone};
inline constexpr HelpStyle kGuidexStyle{5, kHelpHeaderStandAlone};

struct TopicRange {
  std::int16_t first;
  std::int16_t last;
};

// GUIDEM's topics 1 to 4, as the main menu hands them over. Each range runs from the topic's
// first line to the top line whose page ends with the topic's closing line.
inline constexpr std::array<TopicRange, 4> kGuidemTopics{{{1, 132}, {156, 156}, {180, 180}, {204, 204}}};
inline constexpr TopicRange kGuidexRange{1, 53};

// The range of the topic a hand-over value names, or nothing for a value that names none.
std::optional<TopicRange> guidemTopic(float helpTopic);

void runGuidem(platform::Machine& machine);
void runGuidex(platform::Machine& machine);

}  // namespace zo::help
