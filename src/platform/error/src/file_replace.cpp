#include "zo/platform/file_replace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "zo/platform/platform_error.h"
#include "zo/platform/regular_file.h"

namespace zo {
namespace {

constexpr std::string_view kTemplateTail = "XXXXXX";

[[noreturn]] void fail(const char* operation, const std::filesystem::path& path, const std::string& reason) {
  throw platform::PlatformError(operation, path.string(), reason);
}

using platform::failWithErrno;

// Where a chain of symbolic links leads, followed link by link, so that a link to a file not
// made yet leads to that file (weakly_canonical stops at such a link, and the rename would
// then replace the link itself).
std::filesystem::path followLinks(const std::filesystem::path& target, std::error_code& error) {
  constexpr int kMaxLinks = 40;  // as the kernel counts before it says ELOOP
  std::filesystem::path path = target;
  for (int links = 0;
       std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::symlink; ++links) {
    if (links == kMaxLinks) {
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return {};
    }
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) return {};
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error.clear();  // the end of the chain may be a file not made yet
  return std::filesystem::weakly_canonical(path, error);
}

// The file a replacement writes: through symbolic links to the file they name.
std::filesystem::path resolvedTarget(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const std::filesystem::path resolved = followLinks(target, error);
  if (error) failWithErrno("follow the link", target, error.value());
  return resolved;
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A file created here gets the permissions an ordinary new file would get.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

class TemporaryFile final : public FileSink {
 public:
  // A fresh name made from the target's (".NAME.zo-XXXXXX"), or `fixedName` when given.
  // `owner` and `group` are the old file's (-1 for a new one).
  TemporaryFile(const std::filesystem::path& target, mode_t mode, uid_t owner, gid_t group,
                std::string_view fixedName, off_t flushStep)
      : target_(target), flushStep_(flushStep) {
    if (fixedName.empty()) {
      std::string name =
          (directoryOf(target) /
           ("." + target.filename().string() + std::string(kReplacementMarker) + std::string(kTemplateTail)))
              .string();
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ < 0) failWithErrno("create a temporary file beside", target, errno);
      path_ = name;
    } else {
      const std::filesystem::path name = directoryOf(target) / fixedName;
      struct stat left {};
      if (::lstat(name.c_str(), &left) == 0) {
        // A leftover is replaced; a link is removed, never written through.
        if (!S_ISREG(left.st_mode) && !S_ISLNK(left.st_mode))
          fail("replace", name, platform::notAFileReason(left.st_mode));
        if (::unlink(name.c_str()) != 0) failWithErrno("replace", name, errno);
      }
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0) failWithErrno("create", name, errno);
      path_ = name;
    }
    // The new file belongs to whoever owned the old one, where the user may give it to them (a
    // replacement run by root must not take the user's file away from the user).
    if (::fchown(fd_, owner, group) != 0) {
      // Not the user's to give away: the new file is then the user's own.
    }
    if (::fchmod(fd_, mode) != 0) failWithErrno("set the permissions of", path_, errno);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) failWithErrno("write", target_, errno);
      if (put == 0) fail("write", target_, "the disk takes no more bytes");
      bytes.remove_prefix(static_cast<std::size_t>(put));
      wrote(put);
    }
  }

  // Large pieces are written straight from a mapping of the source (one copy, and none of
  // the partial-page work an in-kernel copy does when the two offsets differ within a page, as
  // they do once a record is taken out); small ones, and sources that cannot be mapped,
  // through a buffer.
  void copyFrom(int source, const std::filesystem::path& sourceName, std::int64_t offset,
                std::int64_t length) override {
    requireSourceHolds(source, sourceName, offset + length);
    while (length > 0) {
      const std::int64_t piece = std::min(length, kCopyPieceBytes);
      if (piece < kSmallestMappedPiece || !copyMapped(source, sourceName, offset, piece))
        copyThroughBuffer(source, sourceName, offset, piece);
      offset += piece;
      length -= piece;
    }
    // A mapping reads a page cut short as zeros: the source must still hold every byte copied.
    requireSourceHolds(source, sourceName, offset);
  }

  // Flushes, closes and renames the temporary file over the target. `oldSize` is the size of
  // the target being replaced (0 when there is none).
  void commit(off_t oldSize) {
    if (oldSize >= kLargeOldContent) releaseOldPages();
    if (::fsync(fd_) != 0) failWithErrno("write", target_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failWithErrno("write", target_, errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) failWithErrno("replace", target_, errno);
    path_.clear();
    // The rename itself reaches the disk with the directory.
    const int directory = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      ::fsync(directory);
      ::close(directory);
    }
  }

 private:
  // The old content's cached pages are freed when it goes (at the rename, or the last close
  // of it): for a file of many megabytes that is milliseconds of work. Done before the final
  // flush, it overlaps the disk's writing of the new content, so the flush waits less. Only
  // clean pages go; the file itself is untouched, and one that cannot be opened is left be.
  void releaseOldPages() const {
    const int old = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (old < 0) return;
    ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
    ::close(old);
  }

  static void requireSourceHolds(int source, const std::filesystem::path& sourceName, std::int64_t end) {
    struct stat info {};
    if (::fstat(source, &info) != 0) failWithErrno("read", sourceName, errno);
    if (info.st_size < end) fail("read", sourceName, "the file became shorter while it was read");
  }

  // False when the source cannot be mapped. Only the kernel reads the mapping (write() of
  // it), so a source cut short meanwhile makes write() fail with EFAULT, never a signal here.
  bool copyMapped(int source, const std::filesystem::path& sourceName, std::int64_t offset,
                  std::int64_t length) {
    static const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const std::int64_t start = offset / page * page;
    const auto span = static_cast<std::size_t>(offset - start + length);
    void* mapped =
        ::mmap(nullptr, span, PROT_READ, MAP_SHARED | MAP_POPULATE, source, static_cast<off_t>(start));
    if (mapped == MAP_FAILED) return false;
    struct Unmap {
      void* at;
      std::size_t size;
      ~Unmap() { ::munmap(at, size); }
    } unmap{mapped, span};
    std::string_view bytes(static_cast<const char*>(mapped) + (offset - start),
                           static_cast<std::size_t>(length));
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno == EFAULT) fail("read", sourceName, "the file became shorter while it was read");
      if (put < 0) failWithErrno("write", target_, errno);
      if (put == 0) fail("write", target_, "the disk takes no more bytes");
      bytes.remove_prefix(static_cast<std::size_t>(put));
      wrote(put);
    }
    return true;
  }

  void copyThroughBuffer(int source, const std::filesystem::path& sourceName, std::int64_t offset,
                         std::int64_t length) {
    while (length > 0) {
      buffer_.resize(static_cast<std::size_t>(std::min(length, kCopyPieceBytes)));
      const ssize_t got = ::pread(source, buffer_.data(), buffer_.size(), static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failWithErrno("read", sourceName, errno);
      if (got == 0) fail("read", sourceName, "the file became shorter while it was read");
      write(std::string_view(buffer_.data(), static_cast<std::size_t>(got)));
      offset += got;
      length -= got;
    }
  }

  // Every flushStep_ bytes the disk is asked to start writing them (not waited for): the
  // flush then runs beside the rest of the writing instead of after it. Failures show in fsync.
  void wrote(ssize_t bytes) {
    written_ += bytes;
    if (written_ - flushStarted_ < flushStep_) return;
    ::sync_file_range(fd_, flushStarted_, written_ - flushStarted_, SYNC_FILE_RANGE_WRITE);
    flushStarted_ = written_;
  }

  static constexpr std::int64_t kCopyPieceBytes = std::int64_t{1} << 20;
  static constexpr std::int64_t kSmallestMappedPiece = std::int64_t{64} << 10;
  static constexpr off_t kLargeOldContent = off_t{4} << 20;

  std::filesystem::path target_;
  off_t flushStep_;
  std::filesystem::path path_;
  int fd_ = -1;
  off_t written_ = 0;
  off_t flushStarted_ = 0;
  std::vector<char> buffer_;
};

}  // namespace

namespace {

void replace(const std::filesystem::path& target, std::string_view temporaryName,
             const std::function<void(FileSink&)>& writeContent, std::int64_t flushStep) {
  const std::filesystem::path path = resolvedTarget(target);
  struct stat existing {};
  mode_t mode = newFileMode();
  auto owner = static_cast<uid_t>(-1);
  auto group = static_cast<gid_t>(-1);
  off_t oldSize = 0;
  if (::stat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) fail("replace", target, platform::notAFileReason(existing.st_mode));
    // The rename needs only the directory's permission: a file the user may not write (read
    // only, another user's, immutable) is refused as a write to it would be.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) failWithErrno("replace", target, errno);
    mode = existing.st_mode & 07777;
    owner = existing.st_uid;
    group = existing.st_gid;
    oldSize = existing.st_size;
  } else if (errno != ENOENT) {
    failWithErrno("replace", target, errno);
  }
  TemporaryFile temporary(path, mode, owner, group, temporaryName,
                          static_cast<off_t>(std::max<std::int64_t>(flushStep, 1)));
  writeContent(temporary);
  temporary.commit(oldSize);
}

}  // namespace

void replaceFile(const std::filesystem::path& target, const std::function<void(FileSink&)>& writeContent,
                 std::int64_t flushStep) {
  replace(target, {}, writeContent, flushStep);
}

void replaceFileThrough(const std::filesystem::path& target, std::string_view temporaryName,
                        const std::function<void(FileSink&)>& writeContent) {
  replace(target, temporaryName, writeContent, kDefaultFlushStep);
}

void replaceFileContents(const std::filesystem::path& target, std::string_view content) {
  replaceFile(target, [content](FileSink& sink) { sink.write(content); });
}

FileReader::FileReader(const std::filesystem::path& path, std::uint64_t maxBytes, const char* operation,
                       platform::ExpectedFile expected, const char* readOperation)
    : path_(path), operation_(readOperation ? readOperation : operation), left_(maxBytes) {
  fd_ = platform::openRegularFile(path, operation, expected);
  struct stat info {};
  try {
    if (::fstat(fd_, &info) != 0) failWithErrno(operation, path, errno);
    size_ = static_cast<std::uint64_t>(info.st_size);
    if (size_ > maxBytes) {
      fail(operation, path,
           "the file is too large (" + std::to_string(size_) + " bytes, at most " + std::to_string(maxBytes) +
               ")");
    }
  } catch (...) {
    ::close(fd_);  // no destructor runs for a constructor that throws
    throw;
  }
}

FileReader::~FileReader() { ::close(fd_); }

std::size_t FileReader::read(char* buffer, std::size_t room) {
  room = static_cast<std::size_t>(std::min<std::uint64_t>(room, left_));
  for (;;) {
    if (room == 0) return 0;
    const ssize_t got = ::read(fd_, buffer, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWithErrno(operation_, path_, errno);
    left_ -= static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
  }
}

void FileReader::readRest(std::string& text) {
  // Room for one byte more than the size: the look for growth below needs no second buffer.
  const auto expected = static_cast<std::size_t>(std::min<std::uint64_t>(size_, left_));
  if (text.capacity() < expected + 1) text.reserve(expected + 1);
  text.resize(expected);
  std::size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      // A file that grew while it was read: take one more byte to see whether it did.
      if (left_ == 0) break;
      text.resize(done + 1);
    }
    const std::size_t got = read(text.data() + done, text.size() - done);
    if (got == 0) break;
    done += got;
  }
  text.resize(done);
}

std::size_t FileReader::readAt(void* buffer, std::size_t size, std::uint64_t offset) const {
  auto* const bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWithErrno(operation_, path_, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::string readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes, const char* operation) {
  FileReader file(path, maxBytes, operation);
  std::string content;
  file.readRest(content);
  return content;
}

namespace {

bool isTemplateTail(std::string_view tail) {
  if (tail.size() != kTemplateTail.size()) return false;
  for (char c : tail) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// Whether `entry` is a temporary file an interrupted replacement of `name` left: the suite's
// own ".NAME.zo-XXXXXX", and the two other temporary names a user's data directory may hold,
// ".NAME.brx-XXXXXX" (a rewrite by brx) and "NAME.tmp-PID" (a settings save). None of them is
// ever a user's file, so each is cleared away before the file is written again.
bool isStaleReplacementOf(const std::string& entry, const std::string& name) {
  for (const std::string& prefix : {"." + name + std::string(kReplacementMarker), "." + name + ".brx-"}) {
    if (entry.starts_with(prefix) && isTemplateTail(std::string_view(entry).substr(prefix.size())))
      return true;
  }
  const std::string pidPrefix = name + ".tmp-";
  if (!entry.starts_with(pidPrefix) || entry.size() == pidPrefix.size()) return false;
  return entry.find_first_not_of("0123456789", pidPrefix.size()) == std::string::npos;
}

// The file a replacement of `target` writes, through its links; empty for a link that leads
// nowhere sound (no replacement could have written beside it).
std::filesystem::path writtenFile(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  std::filesystem::path path = followLinks(target, error);
  return error ? std::filesystem::path() : path;
}

}  // namespace

void removeStaleReplacements(const std::filesystem::path& target) {
  const std::filesystem::path path = writtenFile(target);
  if (path.empty()) return;
  std::error_code error;
  const std::string name = path.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(directoryOf(path), error)) {
    if (!isStaleReplacementOf(entry.path().filename().string(), name)) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
}

void removeStaleFixedTemporary(const std::filesystem::path& target, std::string_view temporaryName) {
  const std::filesystem::path path = writtenFile(target);
  if (path.empty()) return;
  const std::filesystem::path left = directoryOf(path) / temporaryName;
  std::error_code error;
  if (std::filesystem::symlink_status(left, error).type() == std::filesystem::file_type::regular)
    std::filesystem::remove(left, error);
}

}  // namespace zo
