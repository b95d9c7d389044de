#pragma once
// brx reads its input files whole, through the suite's bounded reader, and writes whole files
// through the suite's safe replacement.

#include <cstdint>
#include <filesystem>
#include <string>

#include "zo/shared/file_replace.h"

namespace zo::brx {

// The largest file brx reads: a daily file of this size holds 38 million days.
constexpr std::uint64_t kMaxInputBytes = std::uint64_t{1} << 30;

inline std::string readFileBytes(const std::filesystem::path& path) {
  return readWholeFile(path, kMaxInputBytes, "open");
}

}  // namespace zo::brx
