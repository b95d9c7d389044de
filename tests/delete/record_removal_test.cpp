// The rewrite of the daily file without one record.

#include "zo/pruner/record_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "daily_records.h"
#include "file_bytes.h"
#include "temp_directory.h"
#include "zo/platform/platform_error.h"

namespace zo::pruner::testing {
namespace {

namespace fs = std::filesystem;

// Record numbers count from 1, so removed runs from 1 to records.
struct RemovalCase {
  const char* name;
  std::int64_t records;
  std::int64_t removed;
};

class RecordRemoval : public ::testing::TestWithParam<RemovalCase> {};

// The expected bytes come from the same generator with one record left out, so a shifted, repeated
// or damaged record shows up as a difference. The second callback has to report pass 0 and then
// pass 1, once each, and the temporary file must be gone at the end.
TEST_P(RecordRemoval, LeavesEveryOtherRecordInOrderOneNumberLower) {
  const RemovalCase& c = GetParam();
  test::TempDir dir;
  test::writeFileBytes(dir / "BRX.NDX", sampleBytes(c.records));
  std::vector<int> passes;
  removeRecord(dir / "BRX.NDX", c.removed, {}, [&](int pass) { passes.push_back(pass); });
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), sampleBytes(c.records, c.removed));
  EXPECT_EQ(passes, (std::vector<int>{0, 1}));
  EXPECT_FALSE(fs::exists(dir / "BRX.$$$"));
}

// 80,000 records take three blocks: a record in the middle of the second one.
INSTANTIATE_TEST_SUITE_P(Cases, RecordRemoval,
                         ::testing::Values(RemovalCase{"first", 5, 1}, RemovalCase{"middle", 5, 3},
                                           RemovalCase{"last", 5, 5}, RemovalCase{"only", 1, 1},
                                           RemovalCase{"acrossBlocks", 80000, 50001}),
                         [](const ::testing::TestParamInfo<RemovalCase>& caseInfo) {
                           return caseInfo.param.name;
                         });

TEST(RecordRemovalRefusal, ARecordTheFileDoesNotHoldChangesNothing) {
  test::TempDir dir;
  test::writeFileBytes(dir / "BRX.NDX", sampleBytes(3));
  // With three records the valid numbers are 1 to 3, so 0 and 4 lie just outside either end.
  for (const std::int64_t n : {0, -1, 4}) {
    EXPECT_THROW(removeRecord(dir / "BRX.NDX", n, {}, {}), platform::PlatformError) << n;
  }
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), sampleBytes(3));
}

TEST(RecordRemovalInterrupted, AbandonedBetweenBlocksTheDailyFileStaysAndNoTemporaryRemains) {
  test::TempDir dir;
  const std::string old = sampleBytes(80000);
  test::writeFileBytes(dir / "BRX.NDX", old);
  // A stale temporary must neither stop the new run nor outlive it.
  test::writeFileBytes(dir / "BRX.$$$", "left over from an interrupted run");
  int blocks = 0;
  EXPECT_THROW(removeRecord(dir / "BRX.NDX", 2,
                            [&] {
                              // The exception has to pass through removeRecord to the caller. Were
                              // the callback called fewer than three times, nothing would be
                              // thrown and EXPECT_THROW would fail.
                              if (++blocks == 3) throw std::runtime_error("Esc");
                            },
                            {}),
               std::runtime_error);
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), old);
  EXPECT_FALSE(fs::exists(dir / "BRX.$$$"));
}

TEST(RecordRemovalThroughALink, TheFileTheLinkNamesIsRewrittenAndTheLinkStays) {
  test::TempDir dir;
  fs::create_directory(dir / "data");
  test::writeFileBytes(dir / "data" / "days.ndx", sampleBytes(4));
  // The relative target is resolved from the link's own directory, not from the current one.
  fs::create_symlink("data/days.ndx", dir / "BRX.NDX");
  removeRecord(dir / "BRX.NDX", 2, {}, {});
  // A rename onto the link's own path would put a plain file in its place and leave days.ndx with
  // all four records.
  EXPECT_TRUE(fs::is_symlink(dir / "BRX.NDX"));
  EXPECT_EQ(test::fileBytes(dir / "data" / "days.ndx"), sampleBytes(4, 2));
}

}  // namespace
}  // namespace zo::pruner::testing
