// Where a download's days go (the search over the last 510 records) and the bytes of the
// daily file after the import.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keyin_fixtures.h"
#include "temp_directory.h"
#include "zo/keyin/import_placement.h"
#include "zo/keyin/import_write.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"
#include "zo/shared/writer_lock.h"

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
// file the import reaches inside of, at its end, beyond it from its end + 1, and one with a
// partial last record.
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
      {records + "partial", 2968},
      {records + "partial", 2969},
      {"", 1},
  };
  for (const Case& c : cases) {
    testing::writeBytes(daily, c.old);
    writeImport(daily, snapshotOf(daily), c.start, download);
    EXPECT_EQ(testing::readBytes(daily), importedBytes(c.old, c.start, download))
        << "old " << c.old.size() << " bytes, start " << c.start;
  }
}

TEST(ImportWrite, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  test::TempDir dir("zo-keyin-import");
  const std::filesystem::path daily = dir / "BRX.NDX";
  testing::writeBytes(daily, encodeRecords(breadthDays(3)));
  const std::vector<DailyRecord> download = {{151111, 1, 2, 3, 4, 5, 6}};
  writeImport(daily, snapshotOf(daily), 4, download);
  EXPECT_EQ(decodeRecords(testing::readBytes(daily)).size(), 4u);
  EXPECT_EQ(decodeRecords(testing::readBytes(daily)).back(), download[0]);
  writeImport(dir / "NEW.NDX", snapshotOf(dir / "NEW.NDX"), 1, download);
  EXPECT_EQ(testing::readBytes(dir / "NEW.NDX"), encodeRecords(download));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);
}

}  // namespace
}  // namespace zo::keyin

namespace zo::keyin {
namespace {

namespace fs = std::filesystem;

const std::vector<DailyRecord> kDownload = {{151111, 1, 2, 3, 4, 5, 6}, {151112, 7, 8, 9, 10, 11, 12}};

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// What another program did to the daily file between the placement and W.
struct Change {
  const char* what;
  std::optional<std::string> placedAgainst;  // the file the placement read (none: missing)
  std::int64_t start;
  std::function<void(const fs::path&)> make;
};

// Every change is refused with nothing written: above all no records of zeros for a file
// that shrank or vanished, and no import into a file that another program replaced.
TEST(ImportWrite, AFileChangedSinceThePlacementIsRefusedAndLeftAsTheOtherProgramLeftIt) {
  const std::string ten = encodeRecords(breadthDays(10));
  const Change changes[] = {
      {"shrunk", ten, 11, [](const fs::path& f) { fs::resize_file(f, 3 * kRecordSize); }},
      {"shrunk_below_the_start", ten, 9, [](const fs::path& f) { fs::resize_file(f, 5 * kRecordSize); }},
      {"vanished", ten, 11, [](const fs::path& f) { fs::remove(f); }},
      {"grown", ten, 11,
       [](const fs::path& f) { testing::writeBytes(f, encodeRecords(breadthDays(11))); }},
      {"replaced_by_one_as_long", ten, 11,
       [&ten](const fs::path& f) {
         std::string other = ten;
         other[0] ^= 1;
         testing::writeBytes(f.string() + ".new", other);
         fs::rename(f.string() + ".new", f);
       }},
      {"made_where_there_was_none", std::nullopt, 1,
       [](const fs::path& f) { testing::writeBytes(f, encodeRecords(breadthDays(2))); }},
  };
  for (const Change& change : changes) {
    test::TempDir dir("zo-keyin-import-changed");
    const fs::path daily = dir / "BRX.NDX";
    if (change.placedAgainst) testing::writeBytes(daily, *change.placedAgainst);
    const FileSnapshot seen = snapshotOf(daily);
    change.make(daily);
    const std::optional<std::string> changed =
        fs::exists(daily) ? std::optional(testing::readBytes(daily)) : std::nullopt;
    try {
      writeImport(daily, seen, change.start, kDownload);
      ADD_FAILURE() << change.what << ": written";
    } catch (const WriteRefused& refused) {
      EXPECT_STREQ(refused.what(), "BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.")
          << change.what;
    }
    const std::optional<std::string> after =
        fs::exists(daily) ? std::optional(testing::readBytes(daily)) : std::nullopt;
    EXPECT_EQ(after, changed) << change.what;
    EXPECT_EQ(namesIn(dir.path()), changed ? std::vector<std::string>{"BRX.NDX"} : std::vector<std::string>{})
        << change.what << ": no temporary file, no lock file left";
  }
}

TEST(ImportWrite, AnotherWriterAtWorkIsWaitedForAMomentThenRefusedWithItsMessage) {
  test::TempDir dir("zo-keyin-import-busy");
  const fs::path daily = dir / "BRX.NDX";
  const std::string ten = encodeRecords(breadthDays(10));
  testing::writeBytes(daily, ten);
  const FileSnapshot seen = snapshotOf(daily);
  const WriterLock other(daily);  // as PRUNER or SETVALS would hold it
  try {
    writeImport(daily, seen, 11, kDownload);
    ADD_FAILURE() << "written while another writer holds the lock";
  } catch (const WriteRefused& refused) {
    EXPECT_EQ(std::string(refused.what()), "BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM (pid " +
                                               std::to_string(::getpid()) + "). TRY AGAIN WHEN IT HAS FINISHED.");
  }
  EXPECT_EQ(testing::readBytes(daily), ten);
}

TEST(ImportWrite, AStartBeyondTheEndPlusOneIsRefusedNeverFilledWithZeros) {
  test::TempDir dir("zo-keyin-import-gap");
  const fs::path daily = dir / "BRX.NDX";
  for (const std::string& old : {encodeRecords(breadthDays(10)), encodeRecords(breadthDays(10)) + "part", std::string()}) {
    testing::writeBytes(daily, old);
    const std::int64_t beyond = static_cast<std::int64_t>(old.size()) / kRecordSize + 2;
    EXPECT_THROW(writeImport(daily, snapshotOf(daily), beyond, kDownload), platform::PlatformError) << beyond;
    EXPECT_EQ(testing::readBytes(daily), old) << beyond;
  }
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BRX.NDX"});
}

}  // namespace
}  // namespace zo::keyin
