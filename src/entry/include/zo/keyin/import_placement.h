#pragma once
// Where the days of a download go in the daily file: appended when the download starts after
// the last date, otherwise from the first record among the last 510 (all of them in a file of
// 510 records or fewer) whose date is the first date of the download or, where none is equal
// (a holiday), later than it.

#include <algorithm>
#include <cstdint>
#include <span>

namespace zo::keyin {

inline constexpr std::int64_t kSearchWindow = 510;

enum class PlacementFault {
  None,
  BeforeWindow,  // the download starts before the oldest record the search may reach
};

struct Placement {
  std::int64_t startRecord = 0;  // where day 1 goes (a whole record number)
  PlacementFault fault = PlacementFault::None;
};

// The oldest record the search reaches in a file of `recordCount` records: 510 records from
// the end, or record 1 of a shorter file.
constexpr std::int64_t firstWindowRecord(std::int64_t recordCount) {
  return std::max<std::int64_t>(1, recordCount - kSearchWindow + 1);
}

// `recordCount` is the number of records in the daily file and `lastDate` the date of the
// last one (ignored when the file is empty). `windowDates` are the dates of records
// firstWindowRecord(recordCount) .. recordCount; they are only read when the download does not
// simply append, so an empty span is enough then.
Placement placeDownload(float firstDate, std::int64_t recordCount, float lastDate,
                        std::span<const float> windowDates);

}  // namespace zo::keyin
