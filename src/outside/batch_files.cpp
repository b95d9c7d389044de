#include "zo/outside/batch_files.h"

#include <string_view>

#include "zo/platform/file_replace.h"

namespace zo::brx {
namespace {

struct DeliveredFile {
  const char* name;
  std::string_view text;
};

// Shell scripts with LF line ends; each waits for Enter so that its message can be read
// before the screen is cleared (without a terminal, the read ends at once).
constexpr DeliveredFile kDelivered[] = {
    {"TASKRUNACH.BAT",
     "# TASKRUNACH.BAT: run by /bin/sh from the main menu's Exit menu, first batch item.\n"
     "# Replace these lines with shell commands of your own (see the Exit menu's help).\n"
     "echo 'This is TASKRUNACH.BAT as delivered: it only prints this message.'\n"
     "echo 'Put your own commands into TASKRUNACH.BAT in the data directory.'\n"
     "printf '%s' 'Press Enter to continue. '\n"
     "read -r answer || true\n"},
    {"B_BATCH.BAT",
     "# B_BATCH.BAT: run by /bin/sh from the main menu's Exit menu, second batch item.\n"
     "# Replace these lines with shell commands of your own (see the Exit menu's help).\n"
     "echo 'This is B_BATCH.BAT as delivered: it only prints this message.'\n"
     "echo 'Put your own commands into B_BATCH.BAT in the data directory.'\n"
     "printf '%s' 'Press Enter to go back to the main menu. '\n"
     "read -r answer || true\n"},
};

}  // namespace

std::vector<std::string> writeMissingBatchFiles(const std::filesystem::path& directory) {
  std::vector<std::string> written;
  for (const DeliveredFile& file : kDelivered) {
    const std::filesystem::path path = directory / file.name;
    if (std::filesystem::exists(std::filesystem::symlink_status(path))) continue;
    replaceFileContents(path, file.text);
    written.emplace_back(file.name);
  }
  return written;
}

}  // namespace zo::brx
