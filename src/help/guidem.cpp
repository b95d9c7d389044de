/*
 * Turns the machine's hand-over value into a range of the help text, shows that range and then
 * switches to the main menu program.
 */
#include "zo/help/help_programs.h"
#include "zo/platform/program.h"
#include "zo/shared/program_files.h"

namespace zo::help {

std::optional<TopicRange> guidemTopic(float helpTopic) {
  for (std::size_t i = 0; i < kGuidemTopics.size(); ++i) {
    // The match is exact: 3 gives the third range, {180, 180}, while 0, 2.5 and 5 give none.
    if (helpTopic == static_cast<float>(i + 1)) return kGuidemTopics[i];
  }
  return std::nullopt;
}

void runGuidem(platform::Machine& machine) {
  const std::optional<TopicRange> topic = guidemTopic(static_cast<float>(machine.handOverValue));
  if (!topic) return;  // no such topic: nothing shown, no switch
  showHelp(machine.console, guidemHelpText(), kGuidemStyle, topic->first, topic->last);
  machine.switchTo(program_file::Vadoz);
}

}  // namespace zo::help
