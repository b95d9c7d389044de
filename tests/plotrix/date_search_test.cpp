/*
 * Checks the search that turns a date into a record number, first over a short list in memory and
 * then over a real daily file. The in-memory tests pass a reader that logs each record asked for,
 * so they check the reading order and the stopping point as well as the result. The last test
 * takes the record-by-record search as the reference for searchFileByDate.
 */
#include "zo/plotrix/date_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "temp_directory.h"
#include "zo/shared/daily_file_scan.h"

namespace zo::plotrix {
namespace {

// A week of trading days around a weekend: Fri 990108 and Mon 990111.
const std::vector<float> kDates = {990104, 990105, 990106, 990107, 990108, 990111, 990112};

struct Reader {
  std::vector<std::int64_t> asked;
  // Record numbers start at 1, hence k - 1. The at() call throws for a record outside the list, so
  // a search that reads too far fails the test instead of reading stray memory.
  float operator()(std::int64_t k) {
    asked.push_back(k);
    return kDates.at(static_cast<std::size_t>(k - 1));
  }
};

DateSearchResult search(float date, Reader& reader) {
  // The lambda holds the reader by reference, so the log ends up in the caller's Reader, where the
  // test looks at it.
  return searchByDate(date, static_cast<std::int64_t>(kDates.size()),
                      [&reader](std::int64_t k) { return reader(k); });
}

TEST(PlotrixDateSearch, ExactDateFindsItsRecordReadingInOrder) {
  Reader reader;
  const DateSearchResult found = search(990107, reader);
  EXPECT_TRUE(found.exactMatch);
  EXPECT_EQ(found.record, 4);
  EXPECT_EQ(found.recordDate, 990107.0f);
  EXPECT_EQ(reader.asked, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(PlotrixDateSearch, WeekendDateGivesTheLastTradingDayBeforeIt) {
  for (const float weekend : {990109.0f, 990110.0f}) {
    Reader reader;
    const DateSearchResult found = search(weekend, reader);
    EXPECT_FALSE(found.exactMatch);
    EXPECT_EQ(found.record, 5);
    EXPECT_EQ(found.recordDate, 990108.0f);
    EXPECT_EQ(reader.asked.back(), 6) << "stops at the first later date";
  }
}

TEST(PlotrixDateSearch, FirstAndLastDates) {
  Reader first;
  EXPECT_EQ(search(990104, first).record, 1);
  Reader last;
  const DateSearchResult found = search(990112, last);
  EXPECT_TRUE(found.exactMatch);
  EXPECT_EQ(found.record, 7);
}

TEST(PlotrixDateSearch, NeverReadsPastTheLastRecord) {
  Reader reader;
  const DateSearchResult found = search(990120, reader);
  EXPECT_FALSE(found.exactMatch);
  EXPECT_EQ(found.record, 7);
  EXPECT_EQ(found.recordDate, 990112.0f);
  EXPECT_EQ(reader.asked.back(), 7);
}

// A file whose dates skip a day at every block end and beyond, so that a search can fall into a
// gap on either side of a block boundary.
struct GappedFile {
  // Two full blocks and three more records, so the file has two block boundaries and a short last
  // block.
  static constexpr std::int64_t kRecords = 2 * DailyFileScan::kBlockRecords + 3;
  static float dateOf(std::int64_t k) { return static_cast<float>(2 * k); }

  test::TempDir dir;
  DailyFile file{dir / "BRX.NDX"};
  GappedFile() {
    std::ofstream out(file.path(), std::ios::binary);
    for (std::int64_t k = 1; k <= kRecords; ++k) {
      const RecordBytes bytes = encodeRecord(DailyRecord{dateOf(k), 1, 2, 3, 4, 5, 6});
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
};

TEST(PlotrixDateSearch, TheFileSearchAgreesWithRecordByRecordAcrossBlockEnds) {
  const GappedFile gapped;
  constexpr std::int64_t kBlock = DailyFileScan::kBlockRecords;
  for (const std::int64_t k :
       {std::int64_t{1}, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock, GappedFile::kRecords}) {
    // Dates are even, 2k for record k, so 2k + 1 falls between records k and k + 1 and must also
    // give k. For k = kBlock the first later date is in the next block, so the answer lies back
    // across the boundary. For the last record it is a date past the end of the file.
    for (const float date : {GappedFile::dateOf(k), GappedFile::dateOf(k) + 1}) {
      const DateSearchResult expected = searchByDate(
          date, GappedFile::kRecords, [&gapped](std::int64_t n) { return gapped.file.readRecord(n).date; });
      const DateSearchResult found = searchFileByDate(date, gapped.file);
      EXPECT_EQ(found.exactMatch, expected.exactMatch) << date;
      EXPECT_EQ(found.record, expected.record) << date;
      EXPECT_EQ(found.recordDate, expected.recordDate) << date;
      EXPECT_EQ(found.record, k) << date;
    }
  }
}

}  // namespace
}  // namespace zo::plotrix
