#pragma once
// The one way the suite opens a file: only a regular file (or a symbolic link to one) is a
// file. A directory, a pipe (FIFO), a device or a socket at the name is refused by name at
// once, never opened in a way that waits for a writer or reads without end.

#include <fcntl.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zo::platform {

// What the caller expected at the name, as a refusal says it: "a file" (the default) names
// the kind found ("is a pipe (FIFO), not a file", "is a device, not a file"); the daily file
// says only "is a directory, not the daily file" or "is a device or pipe, not the daily file".
struct ExpectedFile {
  std::string_view noun = "a file";
  bool namesTheKind = true;
};
inline constexpr ExpectedFile kDailyFile{"the daily file", false};

// What a file of this kind is, in the user's terms: "is a pipe (FIFO), not a file",
// "is a directory, not a file", "is a device, not a file", ...
std::string notAFileReason(mode_t mode, ExpectedFile expected = {});

// What is wrong with what stands at `path`, links followed: nothing when a regular file or
// nothing at all stands there (the caller reports a missing file its own way), else the
// reason ("is a pipe (FIFO), not a file", "the name is a loop of symbolic links", ...).
std::optional<std::string> notAFileAt(const std::filesystem::path& path, ExpectedFile expected = {});

// Opens `path` (for reading unless `flags` say otherwise; O_CREAT makes a missing file with an
// ordinary new file's permissions) and returns the descriptor (close-on-exec, blocking I/O).
// What is not a regular file, and every failure to open, throws PlatformError of `operation`
// naming the file and the reason.
int openRegularFile(const std::filesystem::path& path, const char* operation, ExpectedFile expected = {},
                    int flags = O_RDONLY);

}  // namespace zo::platform
