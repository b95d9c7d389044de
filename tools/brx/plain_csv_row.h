#pragma once
// A CSV row in its plainest form, read in one pass: a YYMMDD or YYYY-MM-DD date and six plain
// decimals ("1244.44", "1900"), separated by commas alone. Rows in any other form, and rows
// whose values are refused, are left to the general reader, which says what is wrong.

#include <string_view>

#include "calendar_date.h"
#include "zo/shared/daily_file.h"

namespace zo::brx {

// The day and the six values of `line` into `day` and `record` (all but its date); false,
// with both left in any state, when the line is not in the plainest form.
bool readPlainCsvRow(std::string_view line, CalendarDate& day, DailyRecord& record);

}  // namespace zo::brx
