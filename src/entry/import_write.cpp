#include "zo/keyin/import_write.h"

#include <algorithm>
#include <optional>

#include "zo/shared/file_replace.h"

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

void writeImport(const std::filesystem::path& dailyFile, std::int64_t startRecord,
                 std::span<const DailyRecord> days) {
  const DailyFile file(dailyFile);
  std::optional<FileReader> old;
  if (file.exists()) old.emplace(dailyFile, kMaxDailyFileBytes, "read");
  const auto oldSize = old ? static_cast<std::int64_t>(old->size()) : 0;
  const std::int64_t start = (startRecord - 1) * kRecordSize;
  const std::int64_t end = start + static_cast<std::int64_t>(days.size()) * kRecordSize;
  // As importedBytes builds them, without holding the old file: its bytes before the first
  // imported record (zeros where it is shorter), the imported records, its bytes after them.
  replaceFile(dailyFile, [&](FileSink& sink) {
    const std::int64_t kept = std::min(oldSize, start);
    if (kept > 0) sink.copyFrom(old->descriptor(), dailyFile, 0, kept);
    if (start > kept) sink.write(std::string(static_cast<std::size_t>(start - kept), '\0'));
    sink.write(encodeRecords(days));
    if (oldSize > end) sink.copyFrom(old->descriptor(), dailyFile, end, oldSize - end);
  });
}

}  // namespace zo::keyin
