// brx export --series and --from/--to, and brx demo's real histories.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "test_support.h"
#include "zo/outside/breadth_csv.h"
#include "zo/outside/calendar_date.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

// No total volume is handed over, so the import has to rebuild it from the up, down and unchanged
// volumes. The last argument is the daily file to write.
std::vector<std::string> seriesImportArgs(const std::filesystem::path& dir, const std::filesystem::path& file) {
  return {"adv=" + (dir / "advn.csv").string(),    "dec=" + (dir / "decln.csv").string(),
          "upvol=" + (dir / "advv.csv").string(),  "downvol=" + (dir / "declv.csv").string(),
          "unchvol=" + (dir / "unchv.csv").string(), "oex=" + (dir / "oex.csv").string(),
          file.string()};
}

// Daily file -> series files -> daily file -> series files: the same records, the same files.
void expectExactRoundTrip(const ScratchDir& dir, const std::filesystem::path& daily) {
  // A failed ASSERT leaves only this helper, and the calling test goes on with its next line. The
  // "first" directory stays in place because both callers read files from it afterwards.
  ASSERT_EQ(test::runBrx("export", {daily.string(), "--series", (dir / "first").string()}).status, 0);
  const test::CommandResult back = test::runBrx("import", seriesImportArgs(dir / "first", dir / "BACK.NDX"));
  ASSERT_EQ(back.status, 0) << back.err;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files.
  EXPECT_TRUE(test::readBytes(dir / "BACK.NDX") == test::readBytes(daily));
  ASSERT_EQ(test::runBrx("export", {(dir / "BACK.NDX").string(), "--series", (dir / "second").string()}).status, 0);
  for (const char* name : {"advn.csv", "decln.csv", "advv.csv", "declv.csv", "unchv.csv", "oex.csv"})
    EXPECT_EQ(test::readBytes(dir / "first" / name), test::readBytes(dir / "second" / name)) << name;
}

TEST(ExportSeries, TheSampleComesBackRecordForRecordAndFileForFile) {
  ScratchDir dir;
  const std::string sample = std::string(ZO_TEST_DATA_DIR) + "/breadth.csv";
  ASSERT_EQ(test::runBrx("import", {sample, (dir / "BRX.NDX").string()}).status, 0);
  expectExactRoundTrip(dir, dir / "BRX.NDX");
  // A line is 8 characters of date, 2 of separator, 4 digits and the newline, so 30 characters are
  // exactly two records.
  EXPECT_EQ(test::readBytes(dir / "first" / "advn.csv").substr(0, 30), "20121203, 1192\n20121204, 1466\n");
  EXPECT_EQ(test::readBytes(dir / "first" / "advv.csv").substr(0, 17), "20121203, 969.15\n");
}

// Volumes of every size against each other, where the short text of the unchanged volume
// would not add up to the total again.
TEST(ExportSeries, AwkwardVolumesComeBackBitForBit) {
  // The fixed seed makes the engine deliver the same sequence in each run.
  std::mt19937 random(24);
  std::uniform_real_distribution<float> scale(-6, 6);
  std::vector<Fields> records;
  CalendarDate day{2001, 1, 1};
  for (int i = 0; i < 3000; ++i, day = addDays(day, 1)) {
    // Exponents from -6 to 6 spread the totals from a millionth to a million. Up takes at most 0.6
    // and down at most 0.4 of the total, so apart from rounding the unchanged rest is not
    // negative.
    const float vol = std::pow(10.0f, scale(random));
    const float up = vol * std::uniform_real_distribution<float>(0, 0.6f)(random);
    const float down = vol * std::uniform_real_distribution<float>(0, 0.4f)(random);
    records.push_back({toYymmdd(day), 1, 2, vol, up, down, scale(random)});
  }
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes(records));
  expectExactRoundTrip(dir, dir / "BRX.NDX");
  // Some of them needed the long text.
  std::istringstream unchanged(test::readBytes(dir / "first" / "unchv.csv"));
  std::size_t longTexts = 0;
  // Date and separator take 10 characters, so this counts the lines whose volume text is longer
  // than 12. If none were, the round trip above would have passed without meeting the hard case.
  for (std::string line; std::getline(unchanged, line);) longTexts += line.size() > 10 + 12;
  EXPECT_GT(longTexts, 0u);
}

TEST(ExportRange, FromAndToChooseTheRecordsOfTheCsvAndOfTheSeriesFiles) {
  ScratchDir dir;
  // Dates are YYMMDD numbers: 103 stands for 000103, which is 2000-01-03. It is smaller than
  // 991231 although it comes later, so comparing the raw numbers would choose the wrong records.
  // The differing adv values 1, 5, 6 and 7 show which records came out.
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({{991230, 1, 2, 3, 1, 1, 4},
                                                      {991231, 5, 2, 3, 1, 1, 4},
                                                      {103, 6, 2, 3, 1, 1, 4},
                                                      {104, 7, 2, 3, 1, 1, 4}}));
  const test::CommandResult csv =
      test::runBrx("export", {(dir / "BRX.NDX").string(), "--from", "1999-12-31", "--to", "2000-01-03"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // Both bounds are inclusive: the records dated exactly on --from and --to are kept.
  EXPECT_EQ(csv.out, std::string(kCsvHeader) + "\n1999-12-31,5,2,3,1,1,4\n2000-01-03,6,2,3,1,1,4\n");
  ASSERT_EQ(test::runBrx("export", {(dir / "BRX.NDX").string(), "--from=2000-01-04", "--series",
                                    (dir / "s").string()})
                .status,
            0);
  EXPECT_EQ(test::readBytes(dir / "s" / "advn.csv"), "20000104, 7\n");
  // The unchanged volume is what up and down leave of the total: 3 - 1 - 1 = 1.
  EXPECT_EQ(test::readBytes(dir / "s" / "unchv.csv"), "20000104, 1\n");
  // A month and day without leading zeros are refused with status 2, as is asking for both kinds
  // of output at once.
  EXPECT_EQ(test::runBrx("export", {(dir / "BRX.NDX").string(), "--from", "2000-1-4"}).status, 2);
  EXPECT_EQ(test::runBrx("export", {(dir / "BRX.NDX").string(), "--out", "x", "--series", "y"}).status, 2);
}

// One demo run: the options put before the target directory, and the record count and first and
// last dates expected from it.
struct History {
  std::vector<std::string> options;
  std::size_t days;
  const char* first;
  const char* last;
};

TEST(DemoHistories, WriteTheRealNyseDaysOfEachRange) {
  // The long history stops at 1999-12-31 unless --from lies beyond that; from 2000-01-01 it runs
  // to 2015-11-11 and starts at 2000-01-03, the first trading day. A --from of 1990-01-02 moves
  // only the start.
  const History histories[] = {
      {{"--nyse"}, 742, "2012-12-03", "2015-11-11"},
      {{"--nyse-long"}, 8773, "1965-03-01", "1999-12-31"},
      {{"--nyse-long", "--from", "2000-01-01"}, 3990, "2000-01-03", "2015-11-11"},
      {{"--nyse-long", "--from", "1990-01-02"}, 2527, "1990-01-02", "1999-12-31"},
  };
  for (const History& history : histories) {
    ScratchDir dir;
    std::vector<std::string> args = history.options;
    args.push_back((dir / "demo").string());
    const test::CommandResult result = test::runBrx("demo", args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("BRX.NDX with " + std::to_string(history.days) + " NYSE trading days (real data"),
              std::string::npos)
        << result.out;
    const test::CommandResult check = test::runBrx("check", {(dir / "demo" / "BRX.NDX").string()});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find(history.first), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(history.last), std::string::npos) << check.out;
    // Counts the records in the bytes themselves, so the number in the printed message is not
    // taken on trust.
    EXPECT_EQ(test::parseRecords(test::readBytes(dir / "demo" / "BRX.NDX")).size(), history.days);
  }
}

TEST(DemoHistories, TheShortSampleIsTheSampleCsvImported) {
  ScratchDir dir;
  ASSERT_EQ(test::runBrx("demo", {"--nyse", (dir / "demo").string()}).status, 0);
  ASSERT_EQ(test::runBrx("import", {std::string(ZO_TEST_DATA_DIR) + "/breadth.csv", (dir / "BRX.NDX").string()})
                .status,
            0);
  EXPECT_TRUE(test::readBytes(dir / "demo" / "BRX.NDX") == test::readBytes(dir / "BRX.NDX"));
  EXPECT_EQ(test::runBrx("demo", {"--from", "2000-01-01", (dir / "x").string()}).status, 2);
  EXPECT_EQ(test::runBrx("demo", {"--nyse", "--nyse-long", (dir / "x").string()}).status, 2);
  // The data ends at 2015-11-11, so this range is empty: status 1, unlike the 2 for options that
  // do not fit together. None of the three refused runs may leave the directory behind.
  EXPECT_EQ(test::runBrx("demo", {"--nyse", "--from", "2016-01-01", (dir / "x").string()}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

}  // namespace
}  // namespace zo::brx
