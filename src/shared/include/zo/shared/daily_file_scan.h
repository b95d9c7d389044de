#pragma once
// A pass over a daily file from its first record on, with the file opened once and read a
// block of records at a time, for work that looks at every record in order (the chart's
// search by date). Reading ahead inside a block changes nothing a caller sees.

#include <cstdint>
#include <cstring>
#include <memory>

#include "zo/shared/daily_file.h"
#include "zo/platform/file_replace.h"

namespace zo {

class DailyFileScan {
 public:
  // 4096 records, 112 KiB, a whole number of pages: blocks start on page boundaries of the
  // file and go into a page-aligned buffer, which the kernel copies fastest.
  static constexpr std::int64_t kBlockRecords = 4096;

  // Opens the file; failures throw zo::platform::PlatformError like DailyFile's.
  explicit DailyFileScan(const DailyFile& file);
  DailyFileScan(const DailyFileScan&) = delete;
  DailyFileScan& operator=(const DailyFileScan&) = delete;

  // Whole records in the file when it was opened.
  std::int64_t recordCount() const { return count_; }
  // Record n, 1 <= n <= recordCount(); anything else is an error. Fastest in ascending order.
  DailyRecord record(std::int64_t n);
  // The date of record n alone, under the same rules. Inline: a search calls it for every
  // record, and all but one call in a block only decode four bytes.
  float date(std::int64_t n) {
    const std::uint8_t* bytes = slot(n);
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* slot(std::int64_t n) {
    if (n < blockFirst_ || n >= blockFirst_ + blockCount_) readBlockOf(n);
    return block_.get() + (n - blockFirst_) * kRecordSize;
  }
  void readBlockOf(std::int64_t n);

  const DailyFile& file_;
  FileReader reader_;
  std::int64_t count_ = 0;
  std::int64_t blockFirst_ = 0;  // record number of the block's first record, 0 for none
  std::int64_t blockCount_ = 0;
  struct FreeBlock {
    void operator()(std::uint8_t* block) const;
  };
  std::unique_ptr<std::uint8_t[], FreeBlock> block_;
};

}  // namespace zo
