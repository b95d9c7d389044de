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

// A folder of `stocks` price files of `days` weekdays each from 1990-01-01 on, in the common
// download layout (Date,Open,High,Low,Close,Adj Close,Volume), and beside it the index file
// `index` over the same days: the universe brx breadth counts. Returns the bytes of the stock
// files.
std::uint64_t writePriceFolder(const std::filesystem::path& folder, const std::filesystem::path& index,
                               int stocks, int days);

}  // namespace zo::bench
