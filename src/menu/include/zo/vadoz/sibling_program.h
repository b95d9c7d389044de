#pragma once
// Whether a program of the suite is installed: its executable (the program's name in lower
// case, "KEYIN.EXE" -> keyin) stands next to the running one, where a switch looks for it.

#include <filesystem>
#include <string>
#include <string_view>

namespace zo::vadoz {

// "KEYIN.EXE" -> "KEYIN".
std::string programName(std::string_view programFile);
// "KEYIN.EXE" -> "keyin".
std::string executableName(std::string_view programFile);

bool programInstalledIn(const std::filesystem::path& directory, std::string_view programFile);
// Looks in the directory of the running executable.
bool programInstalled(std::string_view programFile);

}  // namespace zo::vadoz
