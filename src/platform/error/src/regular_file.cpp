#include "zo/platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::platform {
namespace {

std::string openFailureReason(int error) {
  if (error == ELOOP) return "the name is a loop of symbolic links";
  return std::strerror(error);
}

}  // namespace

std::string notAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::optional<std::string> notAFileAt(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return openFailureReason(errno);
  }
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return notAFileReason(info.st_mode);
}

int openRegularFile(const std::filesystem::path& path, const char* operation) {
  // O_NONBLOCK: opening a pipe nobody writes to must not wait for its other end.
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) throw PlatformError(operation, path.string(), openFailureReason(errno));
  struct stat info {};
  std::string reason;
  if (::fstat(fd, &info) != 0)
    reason = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    reason = notAFileReason(info.st_mode);
  if (!reason.empty()) {
    ::close(fd);
    throw PlatformError(operation, path.string(), reason);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace zo::platform
