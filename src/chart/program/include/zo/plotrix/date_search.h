#pragma once
// The search for the chart's end record by a typed date: a sequential pass from the first
// record that stops at the first record dated on or after the date.

#include <cstdint>
#include <functional>

namespace zo::plotrix {

struct DateSearchResult {
  bool exactMatch = false;
  std::int64_t record = 0;  // the record dated `date`, or the last one before the first later date
  float recordDate = 0;     // its date
};

// `dateOfRecord(k)` gives the date of record k, 1 <= k <= recordCount. The search never asks
// for a record outside that range: when every record is dated before `date`, the last record
// is the answer.
DateSearchResult searchByDate(float date, std::int64_t recordCount,
                              const std::function<float(std::int64_t)>& dateOfRecord);

}  // namespace zo::plotrix
