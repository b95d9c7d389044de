/*
 * Shifts daily records through three-day slots, one set per field, and turns every third record
 * into a bar of sums, extremes and newest values. The file overload checks the range, reads the
 * window once and passes it as a reader to the other overload, which holds the folding loop.
 */
#include "zo/chart/three_day_bars.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zo::chart {

namespace {

// The newest day, the day before and the day before that, for one field.
struct ThreeDays {
  float newest = 0;
  float before = 0;
  float beforeThat = 0;
  // Moves the oldest slot first; in the reverse order the new value would end up in all three.
  void shift(float value) {
    beforeThat = before;
    before = newest;
    newest = value;
  }
  float sum() const { return newest + before + beforeThat; }
  float highest() const { return std::max(std::max(newest, before), beforeThat); }
  float lowest() const { return std::min(std::min(newest, before), beforeThat); }
};

}  // namespace

BarWindow loadBars(const RecordReader& readRecord, std::int64_t endRecord) {
  if (endRecord < kWindowRecords) {
    throw std::out_of_range("chart window: end record " + std::to_string(endRecord) + " is below " +
                            std::to_string(kWindowRecords));
  }
  BarWindow bars{};
  ThreeDays date, adv, dec, vol, upVol, downVol, oex;
  std::size_t barCount = 0;
  int dayInBar = 0;
  for (std::int64_t k = firstRecordOf(endRecord); k <= endRecord; ++k) {
    const DailyRecord record = readRecord(k);
    date.shift(record.date);
    adv.shift(record.adv);
    dec.shift(record.dec);
    vol.shift(record.vol);
    upVol.shift(record.upVol);
    downVol.shift(record.downVol);
    oex.shift(record.oex);
    if (++dayInBar == kDaysPerBar) {
      // The adv, dec and volume fields are added up, while the date and the last oex value are
      // those of the newest day.
      bars[barCount++] = ThreeDayBar{date.newest,   adv.sum(),     dec.sum(),    vol.sum(), upVol.sum(),
                                     downVol.sum(), oex.highest(), oex.lowest(), oex.newest};
      // The slots need no reset, because three more shifts replace all their values before the
      // next bar is taken.
      dayInBar = 0;
    }
  }
  return bars;
}

BarWindow loadBars(const DailyFile& file, std::int64_t endRecord) {
  const std::int64_t count = file.recordCount();
  if (!isValidEndRecord(endRecord, count)) {
    throw std::out_of_range(file.path().string() + ": end record " + std::to_string(endRecord) +
                            " is outside " + std::to_string(kWindowRecords) + " ... " +
                            std::to_string(count));
  }
  // One read of the whole window; the bars then take each record once, in file order.
  const std::int64_t first = firstRecordOf(endRecord);
  const std::vector<DailyRecord> window = file.readRecords(first, endRecord);
  // The vector starts at record `first`, so record n lies at index n - first.
  return loadBars([&](std::int64_t n) { return window[static_cast<std::size_t>(n - first)]; }, endRecord);
}

}  // namespace zo::chart
