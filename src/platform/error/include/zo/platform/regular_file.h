#pragma once
// The one way the suite opens a file it reads: only a regular file (or a symbolic link to
// one) is a file. A directory, a pipe (FIFO), a device or a socket at the name is refused by
// name at once, never opened in a way that waits for a writer or reads without end.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zo::platform {

// What a file of this kind is, in the user's terms: "is a pipe (FIFO), not a file",
// "is a directory, not a file", "is a device, not a file", ...
std::string notAFileReason(mode_t mode);

// What is wrong with what stands at `path`, links followed: nothing when a regular file or
// nothing at all stands there (the caller reports a missing file its own way), else the
// reason ("is a pipe (FIFO), not a file", "the name is a loop of symbolic links", ...).
std::optional<std::string> notAFileAt(const std::filesystem::path& path);

// Opens `path` for reading and returns the descriptor (close-on-exec, blocking reads). What is
// not a regular file, and every failure to open, throws PlatformError of `operation` naming
// the file and the reason.
int openRegularFile(const std::filesystem::path& path, const char* operation);

}  // namespace zo::platform
