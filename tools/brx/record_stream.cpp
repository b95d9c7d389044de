/*
 * Reads a daily file through one descriptor that the object owns from constructor to destructor.
 * The length is taken once at opening and sets how many records there are. next() hands out
 * records in order from a block that fill() loads at the descriptor's own position, while
 * recordAt() reads at an explicit offset and leaves that position alone, so the two can be mixed.
 */
#include "record_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

constexpr std::size_t kBlockRecords = 4096;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
  throw platform::PlatformError("open", path.string(), reason);
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a daily file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a daily file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a daily file";
  return "is not a regular file";
}

DailyRecord decodeAt(const char* bytes) {
  RecordBytes slot;
  std::memcpy(slot.data(), bytes, slot.size());
  return decodeRecord(slot);
}

}  // namespace

RecordStream::RecordStream(const std::filesystem::path& path) : path_(path) {
  do fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    if (errno == ELOOP) fail(path, "the name is a loop of symbolic links");
    fail(path, std::strerror(errno));
  }
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that will be read,
  // whatever happens to the name.
  const bool looked = ::fstat(fd_, &info) == 0;
  // Saved at once because close() may overwrite errno before the message is made.
  const int error = errno;
  if (!looked || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    fd_ = -1;
    fail(path, looked ? kindOf(info.st_mode) : std::strerror(error));
  }
  length_ = static_cast<std::uint64_t>(info.st_size);
}

RecordStream::~RecordStream() {
  if (fd_ >= 0) ::close(fd_);
}

// Record 1 starts at offset 0. n must not be 0, since the unsigned n - 1 would wrap. The loop
// carries on after a short read.
DailyRecord RecordStream::recordAt(std::uint64_t n) const {
  char bytes[kRecordSize];
  std::size_t done = 0;
  while (done < sizeof bytes) {
    const ssize_t got =
        ::pread(fd_, bytes + done, sizeof bytes - done, static_cast<off_t>((n - 1) * kRecordSize + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw platform::PlatformError("read", path_.string(), std::strerror(errno));
    if (got == 0)
      throw platform::PlatformError("read", path_.string(), "the file became shorter while it was read");
    done += static_cast<std::size_t>(got);
  }
  return decodeAt(bytes);
}

// Loads the next block, cut to what is left: 5000 records come as 4096 and then 904.
void RecordStream::fill() {
  const std::uint64_t left = recordCount() - delivered_;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockRecords)) * kRecordSize;
  block_.resize(want);
  blockPos_ = 0;
  std::size_t done = 0;
  while (done < want) {
    const ssize_t got = ::read(fd_, block_.data() + done, want - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw platform::PlatformError("read", path_.string(), std::strerror(errno));
    if (got == 0)
      throw platform::PlatformError("read", path_.string(), "the file became shorter while it was read");
    done += static_cast<std::size_t>(got);
  }
}

std::optional<DailyRecord> RecordStream::next() {
  // Must come before fill(), which would otherwise load an empty block for decodeAt to read from.
  if (delivered_ == recordCount()) return std::nullopt;
  if (blockPos_ >= block_.size()) fill();
  const DailyRecord record = decodeAt(block_.data() + blockPos_);
  blockPos_ += kRecordSize;
  ++delivered_;
  return record;
}

}  // namespace zo::brx
