// Where a download's days go (the search over the last 510 records) and the bytes of the
// daily file after the import.
#include <gtest/gtest.h>

#include <vector>

#include "keyin_fixtures.h"
#include "temp_directory.h"
#include "zo/keyin/import_placement.h"
#include "zo/keyin/import_write.h"
#include "zo/shared/file_replace.h"

namespace zo::keyin {
namespace {

using testing::breadthDays;

// The real days, and the dates of the last 510 of them as the search reads them.
struct RealFile {
  std::vector<DailyRecord> days = breadthDays();
  std::int64_t count = static_cast<std::int64_t>(days.size());
  float lastDate = days.back().date;
  std::vector<float> window() const {
    std::vector<float> dates;
    for (std::int64_t n = firstWindowRecord(count); n <= count; ++n)
      dates.push_back(days[static_cast<std::size_t>(n - 1)].date);
    return dates;
  }
  float dateOf(std::int64_t n) const { return days[static_cast<std::size_t>(n - 1)].date; }
};

TEST(ImportPlacement, FollowsTheSearchOverTheLast510Records) {
  const RealFile file;
  ASSERT_EQ(file.count, 742);
  ASSERT_EQ(file.dateOf(233), 131104.0f);  // the oldest record of the window
  struct Case {
    float firstDate;
    std::int64_t start;
  };
  const Case cases[] = {
      {151112, 743},  // after the last date: appended
      {160104, 743},  // whatever the gap
      {151111, 742},  // on the last date: replaces it
      {151107, 740},  // a Saturday: the first later record, 151109
      {131104, 233},  // the oldest record the search reaches
      {131105, 234},
  };
  for (const Case& c : cases) {
    const Placement placement = placeDownload(c.firstDate, file.count, file.lastDate, file.window());
    EXPECT_EQ(placement.fault, PlacementFault::None) << c.firstDate;
    EXPECT_EQ(placement.startRecord, c.start) << c.firstDate;
  }
}

TEST(ImportPlacement, RefusesWhatTheSearchCannotPlace) {
  const RealFile file;
  // Before the window: the download would land on later dates.
  EXPECT_EQ(placeDownload(131101, file.count, file.lastDate, file.window()).fault,
            PlacementFault::BeforeWindow);
  EXPECT_EQ(placeDownload(121203, file.count, file.lastDate, file.window()).fault,
            PlacementFault::BeforeWindow);
}

TEST(ImportPlacement, SearchesAFileOf510RecordsOrFewerFromRecordOne) {
  struct Case {
    std::size_t records;
    float firstDate;
    Placement placement;
  };
  const std::vector<DailyRecord> days = breadthDays(510);
  ASSERT_EQ(days[0].date, 121203.0f);
  ASSERT_EQ(days[231].date, 131101.0f);
  const Case cases[] = {
      {510, days[509].date, {510, PlacementFault::None}},  // on the last date
      {510, 131101, {232, PlacementFault::None}},
      {510, 121203, {1, PlacementFault::None}},  // the first record
      {100, days[99].date, {100, PlacementFault::None}},
      {100, 121208, {6, PlacementFault::None}},  // a Saturday: the next later record, 121210
      {1, 121203, {1, PlacementFault::None}},
      {510, 121201, {0, PlacementFault::BeforeWindow}},  // before the file's first day
      {1, 121201, {0, PlacementFault::BeforeWindow}},
      {510, 151112, {511, PlacementFault::None}},  // after the last date: appended
  };
  for (const Case& c : cases) {
    std::vector<float> window;
    for (std::size_t i = 0; i < c.records; ++i) window.push_back(days[i].date);
    const auto count = static_cast<std::int64_t>(c.records);
    ASSERT_EQ(firstWindowRecord(count), 1);
    const Placement placement = placeDownload(c.firstDate, count, days[c.records - 1].date, window);
    EXPECT_EQ(placement.fault, c.placement.fault) << c.records << " " << c.firstDate;
    EXPECT_EQ(placement.startRecord, c.placement.startRecord) << c.records << " " << c.firstDate;
  }
}

TEST(ImportPlacement, AnEmptyFileIsStartedAtRecordOne) {
  const Placement placement = placeDownload(151112, 0, 0, {});
  EXPECT_EQ(placement.fault, PlacementFault::None);
  EXPECT_EQ(placement.startRecord, 1);
}

TEST(ImportBytes, ReplaceFromTheStartRecordAndExtendTheFile) {
  const std::vector<DailyRecord> old = breadthDays(5);
  const std::string oldBytes = encodeRecords(old);
  const std::vector<DailyRecord> download = {{151111, 1, 2, 3, 4, 5, 6}, {151112, 7, 8, 9, 10, 11, 12}};
  struct Case {
    std::int64_t start;
    std::vector<DailyRecord> expected;
  };
  const Case cases[] = {
      {6, {old[0], old[1], old[2], old[3], old[4], download[0], download[1]}},  // appended
      {5, {old[0], old[1], old[2], old[3], download[0], download[1]}},          // last replaced, one appended
      {2, {old[0], download[0], download[1], old[3], old[4]}},                  // inside: the rest stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeRecords(importedBytes(oldBytes, c.start, download)), c.expected) << c.start;
    EXPECT_EQ(importedBytes(oldBytes, c.start, download).size() % kRecordSize, 0u);
  }
  EXPECT_EQ(importedBytes("", 1, download), encodeRecords(download));
}

// The write streams the old file instead of holding it: the same bytes as importedBytes, for a
// file the import reaches inside of, at its end, beyond it, and one with a partial last record.
TEST(ImportWrite, WritesWhatImportedBytesGives) {
  test::TempDir dir("zo-keyin-import-bytes");
  const std::filesystem::path daily = dir / "BRX.NDX";
  const std::vector<DailyRecord> download = {{151111, 1, 2, 3, 4, 5, 6}, {151112, 7, 8, 9, 10, 11, 12}};
  std::string records;  // 2,968 records, more than the replacement copies through a buffer
  for (int copy = 0; copy < 4; ++copy) records += encodeRecords(breadthDays());
  ASSERT_GT(records.size(), 65536u);
  struct Case {
    std::string old;
    std::int64_t start;
  };
  const Case cases[] = {
      {records, 2},
      {records, 1500},
      {records, 2967},
      {records, 2969},
      {records, 2971},
      {records + "partial", 2968},
      {records + "partial", 2969},
      {"", 1},
  };
  for (const Case& c : cases) {
    testing::writeBytes(daily, c.old);
    writeImport(daily, c.start, download);
    EXPECT_EQ(testing::readBytes(daily), importedBytes(c.old, c.start, download))
        << "old " << c.old.size() << " bytes, start " << c.start;
  }
}

TEST(ImportWrite, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  test::TempDir dir("zo-keyin-import");
  const std::filesystem::path daily = dir / "BRX.NDX";
  testing::writeBytes(daily, encodeRecords(breadthDays(3)));
  const std::vector<DailyRecord> download = {{151111, 1, 2, 3, 4, 5, 6}};
  writeImport(daily, 4, download);
  EXPECT_EQ(decodeRecords(testing::readBytes(daily)).size(), 4u);
  EXPECT_EQ(decodeRecords(testing::readBytes(daily)).back(), download[0]);
  writeImport(dir / "NEW.NDX", 1, download);
  EXPECT_EQ(testing::readBytes(dir / "NEW.NDX"), encodeRecords(download));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);
}

}  // namespace
}  // namespace zo::keyin
