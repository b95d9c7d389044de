#pragma once
// The two batch files an installation is delivered with: TASKRUNACH.BAT and B_BATCH.BAT, the
// shell scripts the main menu's Exit menu runs. They only print a message.

#include <filesystem>
#include <string>
#include <vector>

namespace zo::brx {

// Writes each delivered batch file that `directory` does not hold yet, never touching one
// that is there (the user's own). Returns the names written.
std::vector<std::string> writeMissingBatchFiles(const std::filesystem::path& directory);

}  // namespace zo::brx
