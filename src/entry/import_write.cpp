#include "zo/keyin/import_write.h"

#include <algorithm>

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
  const std::string old =
      file.exists() ? readWholeFile(dailyFile, kMaxDailyFileBytes, "read") : std::string();
  replaceFileContents(dailyFile, importedBytes(old, startRecord, days));
}

}  // namespace zo::keyin
