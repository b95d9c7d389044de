#pragma once
// The search for the chart's end record by a typed date: a sequential pass from the first
// record that stops at the first record dated on or after the date.

#include <cstdint>

#include "zo/shared/daily_file.h"

namespace zo::plotrix {

struct DateSearchResult {
  bool exactMatch = false;
  std::int64_t record = 0;  // the record dated `date`, or the last one before the first later date
  float recordDate = 0;     // its date
};

// `dateOfRecord(k)` gives the date of record k, 1 <= k <= recordCount, and is asked for
// k = 1, 2, ... in order. The search never asks for a record outside that range: when every
// record is dated before `date`, the last record is the answer.
template <class DateOfRecord>
DateSearchResult searchByDate(float date, std::int64_t recordCount, DateOfRecord&& dateOfRecord) {
  std::int64_t k = 0;
  float lastRead = 0;
  float previous = 0;
  while (!(lastRead > date)) {
    if (k >= recordCount) return {false, k, lastRead};
    previous = lastRead;
    ++k;
    lastRead = dateOfRecord(k);
    if (lastRead == date) return {true, k, date};
  }
  return {false, k - 1, previous};
}

// The search over the daily file, which is opened once and read a block of records at a time.
DateSearchResult searchFileByDate(float date, const DailyFile& file);

}  // namespace zo::plotrix
