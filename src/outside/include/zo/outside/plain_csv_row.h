#pragma once
// A CSV row in its plainest form, read in one pass: a YYMMDD or YYYY-MM-DD date and six plain
// decimals ("1244.44", "1900") of at most seven digits either side of the point, separated by
// commas alone. Rows in any other form, and rows whose values are refused, are left to the
// general reader, which says what is wrong.

#include <cstddef>
#include <string_view>

#include "zo/shared/daily_file.h"

namespace zo::brx {

// How many bytes from a row's start the reader may look at, whatever the row holds: the
// values are read eight bytes at a time, and a row is given up once it could reach further.
inline constexpr std::size_t kPlainRowRoom = 128;

// The row that starts at `text` into `record` (its date as YYMMDD, from a valid calendar day
// of 1950-2049), and the line end that follows its last value (a CR or LF there); nullptr,
// with `record` in any state, when the row is not in the plainest form. Reads at most
// kPlainRowRoom bytes from `text`, which must all be readable.
const char* readPlainRow(const char* text, DailyRecord& record);

// The same for one line without its line end; false when it is not in the plainest form.
bool readPlainCsvRow(std::string_view line, DailyRecord& record);

}  // namespace zo::brx
