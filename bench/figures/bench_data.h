#pragma once
// The files the figures work on, made fresh in the run's own directory.

#include <cstdint>
#include <filesystem>

namespace zo::bench {

// A daily file of `records` records with ascending dates 1, 2, 3, ... (the date search and
// the file-wide programs look at the order only, and a century holds too few real days).
void writeDailyFile(const std::filesystem::path& path, std::int64_t records);

// A CSV for `brx import` of every calendar day that one daily file can hold in ascending order:
// YYMMDD from 000101 (2000-01-01) to 991231 (1999-12-31), 36,525 rows; `rows` takes fewer.
// Returns the number of rows written.
std::int64_t writeImportCsv(const std::filesystem::path& path, std::int64_t rows);

}  // namespace zo::bench
