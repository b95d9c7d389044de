#pragma once
// TASKRUNA: announces itself, runs the user's batch file TASKRUNACH.BAT of the current
// directory through the shell on the same screen, clears the screen and ends. Coming back to
// the main menu is the batch file's business.

#include <string_view>

namespace zo::platform {
struct Machine;
}

namespace zo::taskruna {

inline constexpr std::string_view kTitle = "BATCH PROCESSING PROGRAM A.";
inline constexpr std::string_view kBatchFile = "TASKRUNACH.BAT";

void runTaskruna(platform::Machine& machine);

}  // namespace zo::taskruna
