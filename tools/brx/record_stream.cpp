/*
 * Decodes fixed-size daily records in two ways: in sequence, from a block buffer that next() has
 * fill() renew once it is used up, or singly by position. Only the sequential way moves delivered_
 * and blockPos_. Either way, too few bytes raise a PlatformError.
 */
#include "record_stream.h"

#include <algorithm>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

constexpr std::size_t kBlockRecords = 4096;
constexpr const char* kShorter = "the file became shorter while it was read";

DailyRecord decodeAt(const char* bytes) {
  RecordBytes slot;
  std::memcpy(slot.data(), bytes, slot.size());
  return decodeRecord(slot);
}

}  // namespace

RecordStream::RecordStream(const std::filesystem::path& path)
    : path_(path), file_(path, FileReader::kAnySize, "open", {"a daily file"}, "read") {}

DailyRecord RecordStream::recordAt(std::uint64_t n) const {
  char bytes[kRecordSize];
  if (file_.readAt(bytes, sizeof bytes, (n - 1) * kRecordSize) < sizeof bytes)
    throw platform::PlatformError("read", path_.string(), kShorter);
  return decodeAt(bytes);
}

void RecordStream::fill() {
  // With 5000 records the first call loads 4096 and the second the remaining 904.
  const std::uint64_t left = recordCount() - delivered_;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockRecords)) * kRecordSize;
  block_.resize(want);
  blockPos_ = 0;
  std::size_t done = 0;
  // A read may return less than asked; only zero bytes means the end came early.
  while (done < want) {
    const std::size_t got = file_.read(block_.data() + done, want - done);
    if (got == 0) throw platform::PlatformError("read", path_.string(), kShorter);
    done += got;
  }
}

std::optional<DailyRecord> RecordStream::next() {
  // This also guarantees that fill() has at least one record left to load.
  if (delivered_ == recordCount()) return std::nullopt;
  if (blockPos_ >= block_.size()) fill();
  const DailyRecord record = decodeAt(block_.data() + blockPos_);
  blockPos_ += kRecordSize;
  ++delivered_;
  return record;
}

}  // namespace zo::brx
