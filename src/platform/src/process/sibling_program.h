#pragma once
// The executable of a program of the suite: "KEYIN.EXE" is `keyin` next to the running one.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zo::platform {

// Nothing for a name that is not a plain file name.
std::optional<std::filesystem::path> siblingExecutable(std::string_view programFile);

}  // namespace zo::platform
