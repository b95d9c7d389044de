// The three-day bar window: one pass over the 630 records, each read once.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "chart_compare.h"
#include "fixtures.h"
#include "reference_chart.h"
#include "zo/chart/three_day_bars.h"

namespace zo::test {
namespace {

using chart::BarWindow;
using chart::loadBars;

// Passes loadBars a callback in place of a file, so that the record numbers it asks for can be
// logged. For end 700 they must be 71, 72 and so on up to 700.
TEST(ThreeDayBars, EachOfTheWindowsRecordsIsReadOnceInAscendingOrder) {
  const std::vector<DailyRecord> records = syntheticRecords(700, 3);
  for (std::int64_t end : {630, 631, 699, 700}) {
    std::vector<std::int64_t> reads;
    loadBars(
        [&](std::int64_t n) {
          reads.push_back(n);
          // Record numbers count from 1, vector positions from 0.
          return records[static_cast<std::size_t>(n - 1)];
        },
        end);
    // This must stop the test on failure, because the loop below relies on the length.
    ASSERT_EQ(reads.size(), 630u) << "end " << end;
    for (std::size_t k = 0; k < reads.size(); ++k)
      EXPECT_EQ(reads[k], end - 629 + static_cast<std::int64_t>(k));
  }
}

// Reads the window through a real file and compares each field's bits with an independent
// computation over the same records.
TEST(ThreeDayBars, BarsFromExactly630RecordsMatchTheReferenceField_ForField) {
  const std::vector<DailyRecord> records = breadthRecords();
  const std::vector<DailyRecord> first630(records.begin(), records.begin() + 630);
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", first630);
  const BarWindow bars = loadBars(DailyFile(dir / "BRX.NDX"), 630);
  const ReferenceBars ref = referenceBars(first630, 630);
  // The reference columns are indexed by bar number from 1, the window from 0, hence b and b - 1.
  for (std::size_t b = 1; b <= 210; ++b) {
    const chart::ThreeDayBar& bar = bars[b - 1];
    SCOPED_TRACE(b);
    EXPECT_TRUE(sameBits(bar.date, ref.date[b]));
    EXPECT_TRUE(sameBits(bar.advSum, ref.adv[b]));
    EXPECT_TRUE(sameBits(bar.decSum, ref.dec[b]));
    EXPECT_TRUE(sameBits(bar.volSum, ref.vol[b]));
    EXPECT_TRUE(sameBits(bar.upVolSum, ref.upVol[b]));
    EXPECT_TRUE(sameBits(bar.downVolSum, ref.downVol[b]));
    EXPECT_TRUE(sameBits(bar.high, ref.high[b]));
    EXPECT_TRUE(sameBits(bar.low, ref.low[b]));
    EXPECT_TRUE(sameBits(bar.close, ref.close[b]));
  }
  // Bar 1 is records 1, 2, 3 and carries the date of record 3.
  EXPECT_EQ(bars[0].date, first630[2].date);
  // The newest record is added first. Float addition rounds at each step, so another order could
  // give a sum that differs in its last bit.
  EXPECT_EQ(bars[0].advSum, first630[2].adv + first630[1].adv + first630[0].adv);
  EXPECT_EQ(bars[209].date, first630[629].date);
}

TEST(ThreeDayBars, Records71To700GiveBarsDatedByTheirLastDay) {
  std::vector<DailyRecord> records = syntheticRecords(700, 5);
  // With the record number as its date, a bar's date shows directly which record closed it.
  for (std::size_t k = 0; k < records.size(); ++k)
    records[k].date = static_cast<float>(k + 1);  // date = record no.
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", records);
  const BarWindow bars = loadBars(DailyFile(dir / "BRX.NDX"), 700);
  // The window starts at record 700 - 629 = 71, so bar 1 covers 71, 72 and 73, and bar 210 ends at
  // 700.
  EXPECT_EQ(bars[0].date, 73.0f);
  EXPECT_EQ(bars[0].volSum, records[72].vol + records[71].vol + records[70].vol);
  EXPECT_EQ(bars[1].date, 76.0f);
  EXPECT_EQ(bars[209].date, 700.0f);
}

TEST(ThreeDayBars, HighLowAndCloseOfThreeCloses) {
  struct Case {
    float oldest, middle, newest, high, low;
  };
  // In the all-negative case a high that started from 0 instead of from a close would show up.
  const Case cases[] = {
      {500, 500, 500, 500, 500},  // three equal closes
      {510, 505, 490, 510, 490},  // the newest is the lowest: low and close
      {490, 520, 500, 520, 490},
      {-3, -1, -2, -1, -3},
  };
  for (const Case& c : cases) {
    // Only the first three records matter here, since they make up bar 1; the others just fill the
    // window.
    std::vector<DailyRecord> records(630);
    records[0].oex = c.oldest;
    records[1].oex = c.middle;
    records[2].oex = c.newest;
    const BarWindow bars =
        loadBars([&](std::int64_t n) { return records[static_cast<std::size_t>(n - 1)]; }, 630);
    EXPECT_EQ(bars[0].high, c.high);
    EXPECT_EQ(bars[0].low, c.low);
    EXPECT_EQ(bars[0].close, c.newest);
  }
}

TEST(ThreeDayBars, EndRecordsOutsideTheFileAreRefusedBeforeAnythingIsRead) {
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", syntheticRecords(640, 1));
  const DailyFile file(dir / "BRX.NDX");
  // With 640 records the valid ends are 630 to 640, so 629 and 641 are the nearest refusals on
  // either side.
  for (std::int64_t end : {0, 1, 629, 641, 10000}) {
    EXPECT_THROW(loadBars(file, end), std::out_of_range) << end;
  }
  EXPECT_NO_THROW(loadBars(file, 640));
  // The counter shows that the callback form also checks the end before its first read.
  int reads = 0;
  EXPECT_THROW(loadBars(
                   [&](std::int64_t) {
                     ++reads;
                     return DailyRecord{};
                   },
                   629),
               std::out_of_range);
  EXPECT_EQ(reads, 0);
}

TEST(ThreeDayBars, AFileOfFewerThan630RecordsIsRefused) {
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", syntheticRecords(629, 1));
  // Record 629 exists, but a window ending there would have to start at record 0.
  EXPECT_THROW(loadBars(DailyFile(dir / "BRX.NDX"), 629), std::out_of_range);
  EXPECT_FALSE(chart::isValidEndRecord(630, 629));
  EXPECT_TRUE(chart::isValidEndRecord(630, 630));
  EXPECT_EQ(chart::firstRecordOf(700), 71);
}

}  // namespace
}  // namespace zo::test
