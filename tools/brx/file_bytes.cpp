/*
 * Reads whole files and replaces whole files through POSIX calls, turning failures into
 * PlatformError. A replacement is written to a temporary file beside the target, flushed, closed
 * and then renamed over it, so a reader sees either the old content or the new. That order
 * matters: until the rename, a failure removes the temporary file and leaves the target alone.
 */
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

// The error number is passed in because clean-up calls made before this one may overwrite errno.
[[noreturn]] void fail(const char* operation, const std::filesystem::path& path, int error) {
  throw platform::PlatformError(operation, path.string(), std::strerror(error));
}

void writeAll(int fd, std::string_view content, const std::filesystem::path& path) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write", path, errno);
    }
    // A write may take only part of the content; the loop goes on with the rest.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A file created here gets the permissions an ordinary new file would get.
mode_t newFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string readFileBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail("open", path, errno);
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      fail("read", path, error);
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

void replaceFileAtomically(const std::filesystem::path& target, std::string_view content) {
  // Through a symbolic link, the file it points to is replaced and the link stays.
  std::error_code ignored;
  const std::filesystem::path path = std::filesystem::is_symlink(target, ignored)
                                         ? std::filesystem::weakly_canonical(target, ignored)
                                         : target;
  // A bare file name has no parent path, and the temporary file must share the target's directory
  // because a rename cannot cross file systems.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::string temporary = (directory / ("." + path.filename().string() + ".brx-XXXXXX")).string();
  // The X characters are replaced in place, so from here on the string holds the real name.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) fail("create a temporary file beside", path, errno);
  try {
    struct stat existing {};
    // mkstemp makes a file only its owner can use, so the mode of the file being replaced is
    // carried over.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0) fail("set the permissions of", temporary, errno);
    writeAll(fd, content, temporary);
    // Content must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) fail("flush", temporary, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Closed outside the try block, whose handler closes the descriptor too and would do so a second
  // time.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("close", temporary, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("rename a temporary file over", path, error);
  }
  // Make the rename itself durable.
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  // The target is already replaced by now, so failing to open the directory is not reported.
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
}

}  // namespace zo::brx
