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
#include "zo/platform/regular_file.h"
#include "zo/platform/file_replace.h"

namespace zo {
namespace {

// One field as its 4 little-endian bytes, written out field by field: the compiler makes each
// a single load or store, where a loop over a table of the fields' addresses was not.
float fieldAt(const std::uint8_t* p) {
  // Each byte is widened to unsigned 32 bits before its shift; as an int, a top byte of 0x80 or
  // more would be shifted into the sign bit. The bytes 00 00 80 3F give 0x3F800000, which is 1.0.
  const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                             static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  float value = 0;
  // Copies the bit pattern unchanged; reading the integer through a float pointer would break the
  // aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The inverse of fieldAt: shifts, not a copy of memory, put the lowest byte first whatever the
// machine's own byte order.
void putField(std::uint8_t* p, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  p[0] = static_cast<std::uint8_t>(bits);
  p[1] = static_cast<std::uint8_t>(bits >> 8);
  p[2] = static_cast<std::uint8_t>(bits >> 16);
  p[3] = static_cast<std::uint8_t>(bits >> 24);
}

// Needs 28 readable bytes at p and checks nothing; callers make sure of the length.
DailyRecord decodeAt(const std::uint8_t* p) {
  return DailyRecord{fieldAt(p),      fieldAt(p + 4),  fieldAt(p + 8), fieldAt(p + 12),
                     fieldAt(p + 16), fieldAt(p + 20), fieldAt(p + 24)};
}

[[noreturn]] void fail(const char* operation, const std::filesystem::path& path, const std::string& reason) {
  throw platform::PlatformError(operation, path.string(), reason);
}

using platform::failWithErrno;

// The daily file open to write one record, closed on every way out of the step.
class WritableFile {
 public:
  WritableFile(const std::filesystem::path& path, int flags, const char* operation)
      : path_(path), fd_(platform::openRegularFile(path, operation, platform::kDailyFile, flags)) {}
  WritableFile(const WritableFile&) = delete;
  WritableFile& operator=(const WritableFile&) = delete;
  ~WritableFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  std::int64_t size(const char* operation) const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) failWithErrno(operation, path_, errno);
    return static_cast<std::int64_t>(info.st_size);
  }
  // Closes now so that a failing close (a full disk on some file systems) is reported.
  void close(const char* operation) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failWithErrno(operation, path_, errno);
  }

 private:
  // A reference, not a copy: the path must outlive this object, as DailyFile's own path_ does
  // during a call.
  const std::filesystem::path& path_;
  int fd_ = -1;
};

std::string rangeReason(std::int64_t n, std::int64_t last) {
  // Without this case an empty file would be reported as the range "1 to 0".
  if (last < 1) return "record " + std::to_string(n) + " asked for, but the file holds no records";
  return "record " + std::to_string(n) + " is outside 1 to " + std::to_string(last);
}

}  // namespace

RecordBytes encodeRecord(const DailyRecord& record) {
  RecordBytes bytes{};
  std::uint8_t* p = bytes.data();
  // This order is the layout on disk, and decodeAt must read the fields in the same one. Seven
  // floats of 4 bytes fill the 28.
  for (const float field :
       {record.date, record.adv, record.dec, record.vol, record.upVol, record.downVol, record.oex}) {
    putField(p, field);
    p += 4;
  }
  return bytes;
}

DailyRecord decodeRecord(const RecordBytes& bytes) { return decodeAt(bytes.data()); }

std::vector<DailyRecord> decodeRecords(std::string_view bytes) {
  std::vector<DailyRecord> records;
  // Bytes after the last whole record are left out: 60 bytes give 2 records and the last 4 are
  // ignored.
  const std::size_t count = bytes.size() / kRecordSize;
  records.reserve(count);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t n = 0; n < count; ++n) records.push_back(decodeAt(data + n * kRecordSize));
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
    failWithErrno("read", path, errno);
  }
  if (!S_ISREG(info.st_mode))
    fail("read", path, platform::notAFileReason(info.st_mode, platform::kDailyFile));
  return true;
}

}  // namespace

// False means that the name is free; a directory, a device or a failed look throws instead.
bool DailyFile::exists() const {
  struct stat info {};
  return lookAt(path_, info);
}

// A missing file counts as 0 bytes, so both record counts give 0 for it rather than fail.
std::int64_t DailyFile::sizeInBytes() const {
  struct stat info {};
  return lookAt(path_, info) ? static_cast<std::int64_t>(info.st_size) : 0;
}

std::int64_t DailyFile::recordCount() const { return sizeInBytes() / kRecordSize; }

// Keeps the fraction that recordCount drops: 70 bytes are 2 records there and 2.5 here.
double DailyFile::exactRecordCount() const {
  return static_cast<double>(sizeInBytes()) / static_cast<double>(kRecordSize);
}

// readRecords either throws or returns at least one record, so front() has something to return.
DailyRecord DailyFile::readRecord(std::int64_t n) const { return readRecords(n, n).front(); }

std::vector<DailyRecord> DailyFile::readRecords(std::int64_t first, std::int64_t last) const {
  constexpr const char* kOperation = "read record from";
  const FileReader file(path_, FileReader::kAnySize, kOperation, platform::kDailyFile);
  const auto count = static_cast<std::int64_t>(file.size()) / kRecordSize;
  if (first < 1 || first > count) fail(kOperation, path_, rangeReason(first, count));
  if (last > count) fail(kOperation, path_, rangeReason(last, count));
  if (last < first) {
    fail(kOperation, path_,
         "records " + std::to_string(first) + " to " + std::to_string(last) + " hold none");
  }
  std::vector<DailyRecord> records(static_cast<std::size_t>(last - first + 1));
  // Where the records in memory are the records on disk, the bytes are read straight into them.
  std::vector<std::uint8_t> bytes;
  std::uint8_t* into = reinterpret_cast<std::uint8_t*>(records.data());
  if constexpr (!kRecordIsItsBytes) {
    bytes.resize(records.size() * kRecordSize);
    into = bytes.data();
  }
  const std::size_t size = records.size() * kRecordSize;
  const std::size_t done = file.readAt(into, size, static_cast<std::uint64_t>((first - 1) * kRecordSize));
  if (done < size) {
    const std::int64_t record = first + static_cast<std::int64_t>(done) / kRecordSize;
    fail(kOperation, path_, "record " + std::to_string(record) + " ends early");
  }
  if constexpr (!kRecordIsItsBytes) {
    for (std::size_t n = 0; n < records.size(); ++n) records[n] = decodeAt(bytes.data() + n * kRecordSize);
  }
  return records;
}

void DailyFile::writeRecord(std::int64_t n, const DailyRecord& record) {
  constexpr const char* kOperation = "write record to";
  // Only the first record may bring the file into being; any other slot needs the file.
  WritableFile file(path_, n == 1 ? O_WRONLY | O_CREAT : O_WRONLY, kOperation);
  const std::int64_t count = file.size(kOperation) / kRecordSize;
  if (n < 1 || n > count + 1) fail(kOperation, path_, rangeReason(n, count + 1));
  const RecordBytes bytes = encodeRecord(record);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(file.fd(), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>((n - 1) * kRecordSize) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) failWithErrno(kOperation, path_, errno);
    done += static_cast<std::size_t>(put);
  }
  file.close(kOperation);
}

}  // namespace zo
