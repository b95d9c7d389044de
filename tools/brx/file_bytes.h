#pragma once
// Whole-file reads and the safe whole-file replacement: the new content goes to a temporary
// file in the same directory, is flushed to the disk and renamed over the target, so a crash
// or a full disk leaves either the old file or the new one, never a mixture.

#include <filesystem>
#include <string>
#include <string_view>

namespace zo::brx {

// Throws zo::platform::PlatformError naming the file and the system's reason.
std::string readFileBytes(const std::filesystem::path& path);
void replaceFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace zo::brx
