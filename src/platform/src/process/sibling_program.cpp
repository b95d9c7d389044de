/*
 * Turns a program's file name into a path in the running executable's directory and checks that it
 * can be run.
 */
#include "process/sibling_program.h"

#include <unistd.h>

#include <cctype>
#include <string>
#include <system_error>

#include "zo/platform/program.h"

namespace zo::platform {
namespace {

std::filesystem::path runningProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path(error) : self.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> siblingExecutable(std::string_view programFile) {
  std::string name;
  for (char c : programFile) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "KEYIN.EXE" becomes "keyin"; a bare ".exe" is left whole, since cutting it would leave no
  // name.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
  return runningProgramDirectory() / name;
}

bool programExists(std::string_view programFile) {
  const std::optional<std::filesystem::path> path = siblingExecutable(programFile);
  // Directories can pass the X_OK test too, so the path must also be a regular file.
  return path && ::access(path->c_str(), X_OK) == 0 && std::filesystem::is_regular_file(*path);
}

}  // namespace zo::platform
