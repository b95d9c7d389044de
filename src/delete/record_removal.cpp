/*
 * Removes one record by writing the records before it and then those after it to the sink of
 * replaceFileThrough, with the daily file as the target. The two copies run in file order, so
 * later records move up by one number. Optional callbacks run between blocks and after each copy.
 */
#include "zo/pruner/record_removal.h"

#include <algorithm>

#include "zo/platform/platform_error.h"
#include "zo/shared/daily_file.h"
#include "zo/platform/file_replace.h"

namespace zo::pruner {
namespace {

// Whole records a block: copies of about 1 MB, with a look at the keyboard between them.
constexpr std::int64_t kRecordsPerBlock = 37449;

// Copies records first .. last (1-based, inclusive) of `source` into `sink`, block by block.
void copyRecords(const FileReader& source, const std::filesystem::path& sourceName, std::int64_t first,
                 std::int64_t last, FileSink& sink, const std::function<void()>& betweenBlocks) {
  for (std::int64_t from = first; from <= last; from += kRecordsPerBlock) {
    if (betweenBlocks) betweenBlocks();
    // The last block takes what is left: records 1 to 40000 go as 37449 and then 2551.
    const std::int64_t count = std::min(kRecordsPerBlock, last - from + 1);
    sink.copyFrom(source.descriptor(), sourceName, (from - 1) * kRecordSize, count * kRecordSize);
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
  const FileReader source(dailyFile, FileReader::kAnySize);
  replaceFileThrough(dailyFile, kTemporaryName, [&](FileSink& sink) {
    // Record 3 of 5 is dropped by copying 1 to 2 and then 4 to 5; at either end of the file a
    // range is empty and copies nothing.
    copyRecords(source, dailyFile, 1, recordNumber - 1, sink, betweenBlocks);
    if (passDone) passDone(0);
    copyRecords(source, dailyFile, recordNumber + 1, count, sink, betweenBlocks);
    if (betweenBlocks) betweenBlocks();
    if (passDone) passDone(1);
  });
}

}  // namespace zo::pruner
