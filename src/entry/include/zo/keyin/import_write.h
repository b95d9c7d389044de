#pragma once
// The write of one import: the days of a download, in day order from their start record,
// replacing the records of those numbers and extending the file where they reach beyond it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "zo/shared/daily_file.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {

// The daily file's bytes after the import: `oldBytes` with records startRecord ..
// startRecord + days - 1 replaced or added, startRecord from 1 to the whole records of
// `oldBytes` + 1. Bytes the import does not reach stay as they were.
std::string importedBytes(std::string_view oldBytes, std::int64_t startRecord,
                          std::span<const DailyRecord> days);

// Writes the import into `dailyFile` as one whole-file replacement, so that an interruption
// at any moment leaves the old file or the whole import. A missing file is started. The write
// holds the directory's writer lock and goes ahead only into the file the placement was made
// against (`placedAgainst`, noted before its count was read): another writer at work, or a
// file replaced, grown, shortened or removed since, throws WriteRefused with nothing written.
// A start beyond the file's end + 1 is refused too: nothing fills a gap.
void writeImport(const std::filesystem::path& dailyFile, const FileSnapshot& placedAgainst,
                 std::int64_t startRecord, std::span<const DailyRecord> days);

}  // namespace zo::keyin
