// BRX.NDX: the random-access file of 28-byte daily records.

#include "zo/shared/daily_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "zo/platform/platform_error.h"

namespace zo {
namespace {

constexpr std::size_t kFieldCount = 7;
constexpr std::size_t kFieldSize = 4;

float* fieldsOf(DailyRecord& r, std::size_t i) {
  float* const fields[kFieldCount] = {&r.date, &r.adv, &r.dec, &r.vol, &r.upVol, &r.downVol, &r.oex};
  return fields[i];
}

[[noreturn]] void fail(const char* operation, const std::filesystem::path& path, const std::string& reason) {
  throw platform::PlatformError(operation, path.string(), reason);
}

[[noreturn]] void failWithErrno(const char* operation, const std::filesystem::path& path) {
  fail(operation, path, std::strerror(errno));
}

// Closes the descriptor on every way out of a step.
class OpenFile {
 public:
  OpenFile(const std::filesystem::path& path, int flags, const char* operation) : path_(path) {
    // O_NONBLOCK: a pipe at the name must not make the open wait for its other end.
    do fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0 && errno == ELOOP) fail(operation, path, "the name is a loop of symbolic links");
    if (fd_ < 0 && errno == EISDIR) fail(operation, path, "is a directory, not the daily file");
    if (fd_ < 0 && errno == ENXIO) fail(operation, path, "is a device or pipe, not the daily file");
    if (fd_ < 0) failWithErrno(operation, path);
    struct stat info {};
    const bool looked = ::fstat(fd_, &info) == 0;
    const int error = errno;
    if (!looked || !S_ISREG(info.st_mode)) {
      ::close(fd_);  // no destructor runs for a constructor that throws
      if (!looked) fail(operation, path, std::strerror(error));
      fail(operation, path,
           S_ISDIR(info.st_mode) ? "is a directory, not the daily file"
                                 : "is a device or pipe, not the daily file");
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  std::int64_t size(const char* operation) const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) failWithErrno(operation, path_);
    return static_cast<std::int64_t>(info.st_size);
  }
  // Closes now so that a failing close (a full disk on some file systems) is reported.
  void close(const char* operation) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failWithErrno(operation, path_);
  }

 private:
  const std::filesystem::path& path_;
  int fd_ = -1;
};

std::string rangeReason(std::int64_t n, std::int64_t last) {
  if (last < 1) return "record " + std::to_string(n) + " asked for, but the file holds no records";
  return "record " + std::to_string(n) + " is outside 1 to " + std::to_string(last);
}

}  // namespace

RecordBytes encodeRecord(const DailyRecord& record) {
  RecordBytes bytes{};
  DailyRecord copy = record;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, fieldsOf(copy, i), kFieldSize);
    for (std::size_t b = 0; b < kFieldSize; ++b) {
      bytes[i * kFieldSize + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
  }
  return bytes;
}

DailyRecord decodeRecord(const RecordBytes& bytes) {
  DailyRecord record;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < kFieldSize; ++b) {
      bits |= static_cast<std::uint32_t>(bytes[i * kFieldSize + b]) << (8 * b);
    }
    std::memcpy(fieldsOf(record, i), &bits, kFieldSize);
  }
  return record;
}

std::vector<DailyRecord> decodeRecords(std::string_view bytes) {
  std::vector<DailyRecord> records;
  const std::size_t count = bytes.size() / kRecordSize;
  records.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    RecordBytes slot;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize), kRecordSize, slot.begin());
    records.push_back(decodeRecord(slot));
  }
  return records;
}

void appendRecord(std::string& bytes, const DailyRecord& record) {
  const RecordBytes slot = encodeRecord(record);
  bytes.append(reinterpret_cast<const char*>(slot.data()), slot.size());
}

std::string encodeRecords(std::span<const DailyRecord> records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordSize);
  for (const DailyRecord& record : records) appendRecord(bytes, record);
  return bytes;
}

DailyFile::DailyFile(std::filesystem::path path) : path_(std::move(path)) {}

namespace {

// What stands at the daily file's name: nothing (false), a regular file (true), or anything
// else, which is refused in the user's terms rather than measured as if it were records.
bool lookAt(const std::filesystem::path& path, struct stat& info) {
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;
    if (errno == ELOOP) fail("read", path, "the name is a loop of symbolic links");
    failWithErrno("read", path);
  }
  if (S_ISDIR(info.st_mode)) fail("read", path, "is a directory, not the daily file");
  if (!S_ISREG(info.st_mode)) fail("read", path, "is a device or pipe, not the daily file");
  return true;
}

}  // namespace

bool DailyFile::exists() const {
  struct stat info {};
  return lookAt(path_, info);
}

std::int64_t DailyFile::sizeInBytes() const {
  struct stat info {};
  return lookAt(path_, info) ? static_cast<std::int64_t>(info.st_size) : 0;
}

std::int64_t DailyFile::recordCount() const { return sizeInBytes() / kRecordSize; }

double DailyFile::exactRecordCount() const {
  return static_cast<double>(sizeInBytes()) / static_cast<double>(kRecordSize);
}

DailyRecord DailyFile::readRecord(std::int64_t n) const { return readRecords(n, n).front(); }

std::vector<DailyRecord> DailyFile::readRecords(std::int64_t first, std::int64_t last) const {
  constexpr const char* kOperation = "read record from";
  OpenFile file(path_, O_RDONLY, kOperation);
  const std::int64_t count = file.size(kOperation) / kRecordSize;
  if (first < 1 || first > count) fail(kOperation, path_, rangeReason(first, count));
  if (last > count) fail(kOperation, path_, rangeReason(last, count));
  if (last < first) {
    fail(kOperation, path_,
         "records " + std::to_string(first) + " to " + std::to_string(last) + " hold none");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>((last - first + 1) * kRecordSize));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(file.fd(), bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>((first - 1) * kRecordSize) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWithErrno(kOperation, path_);
    if (got == 0) {
      const std::int64_t record = first + static_cast<std::int64_t>(done) / kRecordSize;
      fail(kOperation, path_, "record " + std::to_string(record) + " ends early");
    }
    done += static_cast<std::size_t>(got);
  }
  std::vector<DailyRecord> records;
  records.reserve(bytes.size() / kRecordSize);
  for (std::size_t offset = 0; offset < bytes.size(); offset += kRecordSize) {
    RecordBytes one{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kRecordSize, one.begin());
    records.push_back(decodeRecord(one));
  }
  return records;
}

void DailyFile::writeRecord(std::int64_t n, const DailyRecord& record) {
  constexpr const char* kOperation = "write record to";
  // Only the first record may bring the file into being; any other slot needs the file.
  OpenFile file(path_, n == 1 ? O_WRONLY | O_CREAT : O_WRONLY, kOperation);
  const std::int64_t count = file.size(kOperation) / kRecordSize;
  if (n < 1 || n > count + 1) fail(kOperation, path_, rangeReason(n, count + 1));
  const RecordBytes bytes = encodeRecord(record);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(file.fd(), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>((n - 1) * kRecordSize) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) failWithErrno(kOperation, path_);
    done += static_cast<std::size_t>(put);
  }
  file.close(kOperation);
}

}  // namespace zo
