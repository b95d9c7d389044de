/*
 * Derives names from a program file's name and tests for an executable of that name on disk.
 * Errors in the file system count as "not installed" and are not reported.
 */
#include "zo/vadoz/sibling_program.h"

#include <unistd.h>

#include <cctype>
#include <system_error>

namespace zo::vadoz {

std::string programName(std::string_view programFile) {
  // Cuts at the last dot only. Without a dot rfind gives npos, and substr then keeps the whole
  // name.
  const std::size_t dot = programFile.rfind('.');
  return std::string(programFile.substr(0, dot));
}

std::string executableName(std::string_view programFile) {
  std::string name = programName(programFile);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool programInstalledIn(const std::filesystem::path& directory, std::string_view programFile) {
  const std::string name = executableName(programFile);
  if (name.empty()) return false;
  const std::filesystem::path candidate = directory / name;
  std::error_code error;
  // The error_code overload returns false for a missing file instead of throwing.
  return std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0;
}

bool programInstalled(std::string_view programFile) {
  std::error_code error;
  // On Linux this link leads to the running executable, so the answer does not depend on the
  // current directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  return programInstalledIn(self.parent_path(), programFile);
}

}  // namespace zo::vadoz
