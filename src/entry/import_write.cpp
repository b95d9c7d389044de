#include "zo/keyin/import_write.h"

#include <algorithm>
#include <optional>
#include <string>

#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"

namespace zo::keyin {
namespace {

// Far beyond any daily file (a century of trading days is under 1 MB).
constexpr std::uint64_t kMaxDailyFileBytes = std::uint64_t{1} << 30;

}  // namespace

std::string importedBytes(std::string_view oldBytes, std::int64_t startRecord,
                          std::span<const DailyRecord> days) {
  std::string bytes(oldBytes);
  auto offset = static_cast<std::size_t>((startRecord - 1) * kRecordSize);
  for (const DailyRecord& day : days) {
    const RecordBytes record = encodeRecord(day);
    if (bytes.size() < offset + record.size()) bytes.resize(offset + record.size());
    std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += record.size();
  }
  return bytes;
}

void writeImport(const std::filesystem::path& dailyFile, const FileSnapshot& placedAgainst,
                 std::int64_t startRecord, std::span<const DailyRecord> days) {
  const WriterLock lock(dailyFile);
  requireUnchanged(dailyFile, placedAgainst);
  std::optional<FileReader> old;
  if (placedAgainst.exists) old.emplace(dailyFile, kMaxDailyFileBytes, "read");
  const auto oldSize = old ? static_cast<std::int64_t>(old->size()) : 0;
  // The file opened is the one looked at: a program that changed it without the lock in
  // between is caught here.
  if (old && oldSize != placedAgainst.size) throw changedSinceRead(dailyFile);
  // Never past the end + 1: the days would leave records between that no one wrote.
  const std::int64_t records = oldSize / kRecordSize;
  if (startRecord < 1 || startRecord > records + 1) {
    throw platform::PlatformError("write", dailyFile.string(),
                                  "record " + std::to_string(startRecord) + " is outside 1 to " +
                                      std::to_string(records + 1));
  }
  const std::int64_t start = (startRecord - 1) * kRecordSize;
  const std::int64_t end = start + static_cast<std::int64_t>(days.size()) * kRecordSize;
  // As importedBytes builds them, without holding the old file: its records before the first
  // imported one, the imported records, its bytes after them.
  replaceFile(dailyFile, [&](FileSink& sink) {
    if (start > 0) sink.copyFrom(old->descriptor(), dailyFile, 0, start);
    sink.write(encodeRecords(days));
    if (oldSize > end) sink.copyFrom(old->descriptor(), dailyFile, end, oldSize - end);
  });
}

}  // namespace zo::keyin
