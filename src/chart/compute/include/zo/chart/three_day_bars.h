#pragma once
// The chart window: the 630 trading days that end with the chosen record, condensed into
// 210 bars of three consecutive days each.

#include <array>
#include <cstdint>
#include <functional>

#include "zo/shared/daily_file.h"

namespace zo::chart {

constexpr std::int16_t kBarCount = 210;
constexpr std::int64_t kDaysPerBar = 3;
constexpr std::int64_t kWindowRecords = kBarCount * kDaysPerBar;  // 630

struct ThreeDayBar {
  float date = 0;    // date of the newest of the three days
  float advSum = 0;  // sums over the three days
  float decSum = 0;
  float volSum = 0;
  float upVolSum = 0;
  float downVolSum = 0;
  float high = 0;  // highest and lowest of the three index closes
  float low = 0;
  float close = 0;  // index close of the newest day
  friend bool operator==(const ThreeDayBar&, const ThreeDayBar&) = default;
};

// Bar b (from 1) is element b - 1.
using BarWindow = std::array<ThreeDayBar, kBarCount>;

// Reads record n (from 1) of the daily file.
using RecordReader = std::function<DailyRecord(std::int64_t)>;

// The first record of the window that ends with endRecord.
constexpr std::int64_t firstRecordOf(std::int64_t endRecord) { return endRecord - (kWindowRecords - 1); }

// True when a window ending with endRecord lies inside a file of recordCount records.
constexpr bool isValidEndRecord(std::int64_t endRecord, std::int64_t recordCount) {
  return endRecord >= kWindowRecords && endRecord <= recordCount;
}

// One pass over records firstRecordOf(endRecord) ... endRecord in ascending order, each read
// exactly once. Bar b covers records first + 3(b - 1) ... first + 3b - 1.
// An endRecord below 630 throws std::out_of_range before anything is read.
BarWindow loadBars(const RecordReader& readRecord, std::int64_t endRecord);
// The same from the daily file; an endRecord outside 630 ... recordCount() throws
// std::out_of_range naming the file before anything is read.
BarWindow loadBars(const DailyFile& file, std::int64_t endRecord);

}  // namespace zo::chart
