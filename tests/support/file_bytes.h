#pragma once
// A test's files taken whole: read as bytes (a missing file reads as nothing) and written anew.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zo::test {

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zo::test
