#pragma once
// A fresh directory per test (TempDir), and whole files read and written as bytes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_directory.h"

namespace zo::test {

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace zo::test
