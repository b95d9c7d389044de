// One pass over BRX.NDX in blocks of records.

#include "zo/shared/daily_file_scan.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "zo/platform/platform_error.h"

namespace zo {
namespace {

constexpr const char* kOperation = "read record from";

[[noreturn]] void fail(const DailyFile& file, const std::string& reason) {
  throw platform::PlatformError(kOperation, file.path().string(), reason);
}

}  // namespace

DailyFileScan::DailyFileScan(const DailyFile& file)
    : file_(file), reader_(file.path(), FileReader::kAnySize, kOperation) {
  // Whole records only: the division drops an incomplete record at the end of the file, so it is
  // never counted.
  count_ = static_cast<std::int64_t>(reader_.size()) / kRecordSize;
  constexpr std::size_t kPage = 4096;
  // aligned_alloc wants a size that is a multiple of the alignment, so kBlockRecords * kRecordSize
  // must stay a multiple of kPage.
  block_.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kPage, kBlockRecords * kRecordSize)));
  if (!block_) fail(file, "no memory for a block of records");
}

// Memory from aligned_alloc must go back through free, not delete[].
void DailyFileScan::FreeBlock::operator()(std::uint8_t* block) const { std::free(block); }

DailyRecord DailyFileScan::record(std::int64_t n) {
  RecordBytes bytes{};
  std::copy_n(slot(n), kRecordSize, bytes.begin());
  return decodeRecord(bytes);
}

void DailyFileScan::readBlockOf(std::int64_t n) {
  // Records count from 1; an empty file gets its own message, as "1 to 0" would be no range.
  if (n < 1 || n > count_) {
    fail(file_, count_ < 1 ? "record " + std::to_string(n) + " asked for, but the file holds no records"
                           : "record " + std::to_string(n) + " is outside 1 to " + std::to_string(count_));
  }
  // With blocks of 100, records 1 to 100 give first = 1 and record 101 gives 101.
  const std::int64_t first = (n - 1) / kBlockRecords * kBlockRecords + 1;
  // The last block may be shorter: of 250 records, the block from 201 holds 50.
  const std::int64_t records = std::min(kBlockRecords, count_ - first + 1);
  const auto size = static_cast<std::size_t>(records * kRecordSize);
  blockCount_ = 0;  // no block held until this one is read in full
  const std::size_t done =
      reader_.readAt(block_.get(), size, static_cast<std::uint64_t>((first - 1) * kRecordSize));
  // count_ dates from construction, so a file cut short since then ends up here.
  if (done < size)
    fail(file_,
         "record " + std::to_string(first + static_cast<std::int64_t>(done) / kRecordSize) + " ends early");
  blockFirst_ = first;
  blockCount_ = records;
}

}  // namespace zo
