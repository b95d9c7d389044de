#pragma once
// Days made from the rows of several readers, joined by date: a day is made where every
// series it needs has a value; the days a reader had that the others lacked are counted.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zo/outside/calendar_date.h"
#include "zo/outside/dated_rows.h"
#include "zo/shared/daily_file.h"

namespace zo::brx {

// How the volumes were given: as stored (millions of shares), or in shares or thousands.
enum class VolumeUnit { Millions, Thousands, Shares };

// One reader's days that made no day, because another series had no value on them.
struct LeftOut {
  std::string source;
  std::size_t count = 0;
  std::vector<CalendarDate> first;  // the first few of them, for the report
};

struct JoinedDays {
  std::vector<CalendarDate> dates;
  std::vector<DailyRecord> records;  // the record of each date, its date as YYMMDD
  std::vector<LeftOut> leftOut;      // one per reader, in the readers' order
};

// The series of a daily record each reader gives, once each: the total volume directly or as
// up + down + unchanged volume. Throws ReadRefusal when a series is given twice or not at all.
void checkSeriesCover(std::span<const DatedRows> readers);

// The days within `range` on which every series has a value, ascending, each value in the
// stored unit (volumes divided as `unit` says; a total made of three volumes summed in double
// precision first). Dates outside 1950-2049 are left to the caller's checks (their YYMMDD
// number is still made).
JoinedDays joinDays(std::span<const DatedRows> readers, VolumeUnit unit, const DayRange& range);

}  // namespace zo::brx
