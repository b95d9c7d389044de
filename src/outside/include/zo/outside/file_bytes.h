#pragma once
// brx reads its input files whole, through the suite's bounded reader, and writes whole files
// through the suite's safe replacement.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "zo/outside/command_io.h"
#include "zo/platform/file_replace.h"

namespace zo::brx {

// The largest file brx reads: a daily file of this size holds 38 million days.
constexpr std::uint64_t kMaxInputBytes = std::uint64_t{1} << 30;

inline std::string readFileBytes(const std::filesystem::path& path) {
  return readWholeFile(path, kMaxInputBytes, "open");
}

// An output named by `option` never takes the place of a file the command reads (by its name,
// a link or a hard link): throws CommandFailure "OPTION TARGET is SOURCE itself; nothing
// written", SOURCE as `sourceText` says it. A target not there yet is no such file.
inline void refuseTargetThatIs(std::string_view option, const std::string& target,
                               const std::filesystem::path& source, const std::string& sourceText) {
  std::error_code ignored;
  if (std::filesystem::equivalent(target, source, ignored))
    throw CommandFailure(std::string(option) + " " + target + " is " + sourceText +
                         " itself; nothing written");
}

}  // namespace zo::brx
