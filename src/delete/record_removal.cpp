#include "zo/pruner/record_removal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "zo/platform/platform_error.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/file_replace.h"

namespace zo::pruner {
namespace {

// Whole records a block: reads and writes of about 1 MB.
constexpr std::int64_t kRecordsPerBlock = 37449;

[[noreturn]] void failWithErrno(const char* operation, const std::filesystem::path& path) {
  throw platform::PlatformError(operation, path.string(), std::strerror(errno));
}

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path) : path_(path) {
    do fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) failWithErrno("read", path);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile() { ::close(fd_); }

  // Fills `bytes` from byte `offset` on; a shorter file is an error (it changed while read).
  void readAt(std::int64_t offset, std::vector<char>& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failWithErrno("read", path_);
      if (got == 0)
        throw platform::PlatformError("read", path_.string(), "the file became shorter while it was read");
      done += static_cast<std::size_t>(got);
    }
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Copies records first .. last (1-based, inclusive) of `source` into `sink`.
void copyRecords(const ReadOnlyFile& source, std::int64_t first, std::int64_t last, FileSink& sink,
                 const std::function<void()>& betweenBlocks, std::vector<char>& buffer) {
  for (std::int64_t from = first; from <= last; from += kRecordsPerBlock) {
    if (betweenBlocks) betweenBlocks();
    const std::int64_t count = std::min(kRecordsPerBlock, last - from + 1);
    buffer.resize(static_cast<std::size_t>(count * kRecordSize));
    source.readAt((from - 1) * kRecordSize, buffer);
    sink.write(std::string_view(buffer.data(), buffer.size()));
  }
}

}  // namespace

void removeRecord(const std::filesystem::path& dailyFile, std::int64_t recordNumber,
                  const std::function<void()>& betweenBlocks, const std::function<void(int pass)>& passDone) {
  const std::int64_t count = DailyFile(dailyFile).recordCount();
  if (recordNumber < 1 || recordNumber > count) {
    throw platform::PlatformError("delete a record from", dailyFile.string(),
                                  "there is no record " + std::to_string(recordNumber));
  }
  const ReadOnlyFile source(dailyFile);
  std::vector<char> buffer;
  replaceFileThrough(dailyFile, kTemporaryName, [&](FileSink& sink) {
    copyRecords(source, 1, recordNumber - 1, sink, betweenBlocks, buffer);
    if (passDone) passDone(0);
    copyRecords(source, recordNumber + 1, count, sink, betweenBlocks, buffer);
    if (betweenBlocks) betweenBlocks();
    if (passDone) passDone(1);
  });
}

}  // namespace zo::pruner
