// The data directory's writer lock and the check that a file is still the one a writer read.

#include "zo/shared/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "zo/platform/file_replace.h"

namespace zo {
namespace {

constexpr std::chrono::milliseconds kRetryStep{20};

using platform::failWithErrno;

// The directory of the file a writer changes: a link at the name is followed, as the writers
// follow it, so that a program reaching the file through a link and a command naming it where
// it lies take the same lock.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path changed = file;
  if (std::filesystem::is_symlink(file, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (!error) changed = std::move(resolved);
  }
  const std::filesystem::path parent = changed.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// The lock file opened as itself: never through a link or onto a pipe or device someone put
// at its name, and never waited on.
int openLockFile(const std::filesystem::path& path) {
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EROFS || error == EPERM) return -1;
    if (error == ELOOP) throw platform::PlatformError("lock", path.string(), "is a symbolic link, not the lock file");
    failWithErrno("lock", path, error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw platform::PlatformError("lock", path.string(), "is not a regular file, not the lock file");
  }
  return fd;
}

// Whether the name still leads to the file `fd` has open: a writer letting go removes the lock
// file, and a lock taken on a removed one locks nothing the next writer sees.
bool isStillAtItsName(int fd, const std::filesystem::path& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// "PID NAME": who holds the lock and which file it is changing.
void writeHolder(int fd, const std::filesystem::path& file) {
  const std::string text = std::to_string(::getpid()) + " " + file.filename().string() + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

WriteRefused busyRefusal(int fd, const std::filesystem::path& file) {
  char buffer[256] = {};
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::istringstream holder(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0));
  long pid = 0;
  std::string name;
  holder >> pid >> name;
  if (name.empty()) name = file.filename().string();
  const std::string process = pid > 0 ? "pid " + std::to_string(pid) : "pid unknown";
  return WriteRefused("change", file.string(), "is being changed by another program (" + process + ")",
                      name + " IS BEING CHANGED BY ANOTHER PROGRAM (" + process +
                          "). TRY AGAIN WHEN IT HAS FINISHED.");
}

}  // namespace

WriterLock::WriterLock(const std::filesystem::path& file, std::chrono::milliseconds patience)
    : lockPath_(directoryOf(file) / kWriterLockName) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const int fd = openLockFile(lockPath_);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (isStillAtItsName(fd, lockPath_)) {
        fd_ = fd;
        writeHolder(fd_, file);
        return;
      }
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      const int error = errno;
      ::close(fd);
      failWithErrno("lock", lockPath_, error);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      const WriteRefused refusal = busyRefusal(fd, file);
      ::close(fd);
      throw refusal;
    }
    ::close(fd);
    std::this_thread::sleep_for(kRetryStep);
  }
}

WriterLock::~WriterLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no writer can take it on the file about to go away.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
}

void removeStaleReplacementsWhileNoOtherWriter(const std::filesystem::path& file) {
  try {
    const WriterLock lock(file, std::chrono::milliseconds(0));
    removeStaleReplacements(file);
  } catch (const platform::PlatformError&) {
    // Another writer at work, or no lock to be had: a later start removes them.
  }
}

FileSnapshot snapshotOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP)
      throw platform::PlatformError("look at", path.string(), "the name is a loop of symbolic links");
    failWithErrno("look at", path, errno);
  }
  return FileSnapshot{true, info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_size)};
}

WriteRefused changedSinceRead(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return WriteRefused("write", path.string(), "was changed by another program since it was read",
                      name + " WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.");
}

void requireUnchanged(const std::filesystem::path& path, const FileSnapshot& seen) {
  if (snapshotOf(path) != seen) throw changedSinceRead(path);
}

}  // namespace zo
