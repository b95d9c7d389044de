#include "zo/platform/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::platform {
namespace {

std::string notA(std::string_view kind, ExpectedFile expected) {
  return "is " + std::string(kind) + ", not " + std::string(expected.noun);
}

// Why the open failed. A directory opened to write says EISDIR; a pipe nobody reads, opened
// to write without waiting, says ENXIO, as a socket does (the daily file's words for both).
std::string openFailureReason(int error, ExpectedFile expected) {
  if (error == ELOOP) return "the name is a loop of symbolic links";
  if (error == EISDIR) return notA("a directory", expected);
  if (error == ENXIO && !expected.namesTheKind) return notA("a device or pipe", expected);
  return std::strerror(error);
}

}  // namespace

std::string notAFileReason(mode_t mode, ExpectedFile expected) {
  if (S_ISDIR(mode)) return notA("a directory", expected);
  if (!expected.namesTheKind) return notA("a device or pipe", expected);
  if (S_ISFIFO(mode)) return notA("a pipe (FIFO)", expected);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return notA("a device", expected);
  if (S_ISSOCK(mode)) return notA("a socket", expected);
  return "is not a regular file";
}

std::optional<std::string> notAFileAt(const std::filesystem::path& path, ExpectedFile expected) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return openFailureReason(errno, expected);
  }
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return notAFileReason(info.st_mode, expected);
}

int openRegularFile(const std::filesystem::path& path, const char* operation, ExpectedFile expected,
                    int flags) {
  // O_NONBLOCK: opening a pipe must not wait for its other end.
  int fd = -1;
  do fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) throw PlatformError(operation, path.string(), openFailureReason(errno, expected));
  struct stat info {};
  std::string reason;
  if (::fstat(fd, &info) != 0)
    reason = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    reason = notAFileReason(info.st_mode, expected);
  if (!reason.empty()) {
    ::close(fd);
    throw PlatformError(operation, path.string(), reason);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace zo::platform
