/*
 * Runs brx's demo command into scratch directories and checks what it leaves there. The fixture
 * makes a new installation before each of its tests, keeps the raw bytes of BRX.NDX and parses
 * them into records, so the tests judge the written file rather than the generator's memory. One
 * test ties the two together by comparing the parsed records with demoRecords(); the others look
 * at dates, value ranges, the small text files and the batch files. The plain tests at the end
 * start from directories that already hold files, or pass a wrong number of arguments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "demo_data.h"
#include "shell_command.h"
#include "test_support.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

// The date of a YYMMDD value, worked out here with std::chrono alone.
std::chrono::year_month_day dateOf(float yymmdd) {
  // A float holds six-digit whole numbers exactly, so the cast loses nothing. 261130 splits into
  // 26, 11 and 30; years from 50 up belong to the 1900s, so 26 becomes 2026.
  const int value = static_cast<int>(yymmdd);
  const int year = value / 10000 >= 50 ? 1900 + value / 10000 : 2000 + value / 10000;
  return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(value / 100 % 100)} /
         std::chrono::day{static_cast<unsigned>(value % 100)};
}

class DemoInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    const test::CommandResult result = test::runBrx("demo", {dir_.path().string()});
    // A fatal failure here keeps the test body from running on missing or partial data.
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(result.err.empty()) << result.err;
    bytes_ = test::readBytes(dir_ / "BRX.NDX");
    records_ = test::parseRecords(bytes_);
  }

  ScratchDir dir_;
  std::string bytes_;
  std::vector<Fields> records_;
};

TEST_F(DemoInstallation, TwoRunsWriteTheSameBytes) {
  ScratchDir other;
  // Neither level of this path exists yet, so the command has to create both.
  ASSERT_EQ(test::runBrx("demo", {(other / "nested" / "deeper").string()}).status, 0);
  for (const char* name : {"BRX.NDX", "DEF1", "MEM1", "TASKRUNACH.BAT", "B_BATCH.BAT"}) {
    EXPECT_EQ(test::readBytes(dir_ / name), test::readBytes(other / "nested" / "deeper" / name)) << name;
  }
}

TEST_F(DemoInstallation, AnIndependentReaderGetsBackExactlyWhatWasGenerated) {
  // A record is seven four-byte values, 28 bytes; a remainder would mean a cut-off record.
  ASSERT_EQ(bytes_.size() % 28, 0u);
  const std::vector<DailyRecord> generated = demoRecords();
  // Must stay fatal: the loop indexes records_ by the generated count.
  ASSERT_EQ(records_.size(), generated.size());
  for (std::size_t i = 0; i < generated.size(); ++i) {
    const DailyRecord& g = generated[i];
    const Fields expected{g.date, g.adv, g.dec, g.vol, g.upVol, g.downVol, g.oex};
    ASSERT_TRUE(test::sameBits(records_[i], expected)) << "record " << i + 1;
  }
}

TEST_F(DemoInstallation, HasOverAThousandTradingDaysEndingOnTheFixedDay) {
  // A floor independent of kDemoTradingDays: lowering that constant below 1000 would still satisfy
  // the next check, but not this one.
  EXPECT_GE(records_.size(), 1000u);
  EXPECT_EQ(records_.size(), static_cast<std::size_t>(kDemoTradingDays));
  EXPECT_EQ(records_.back().date, 261130.0f);
  EXPECT_GT(records_.front().date, 10101.0f) << "starts after 2000, so the two-digit dates ascend";
}

TEST_F(DemoInstallation, DatesAreAscendingWeekdaysWithoutHolidays) {
  using namespace std::chrono;
  std::set<int> dates;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const year_month_day day = dateOf(records_[i].date);
    // Must come before the conversion to sys_days, which gives no specified result for a month or
    // day out of range.
    ASSERT_TRUE(day.ok()) << records_[i].date;
    const std::chrono::weekday wd{sys_days{day}};
    EXPECT_NE(wd, Saturday) << records_[i].date;
    EXPECT_NE(wd, Sunday) << records_[i].date;
    if (i > 0) {
      // Strictly greater, so a repeated date fails as well as a backward one.
      EXPECT_GT(records_[i].date, records_[i - 1].date) << "record " << i + 1;
    }
    dates.insert(static_cast<int>(records_[i].date));
  }
  // These all fall on weekdays, so the weekend checks above cannot catch them. Some are observed
  // days: 4 July 2026 is a Saturday, kept on Friday 260703.
  for (int holiday : {251225, 250704, 251127, 250101, 250120, 250418, 250526, 250619, 250901, 260703, 261126,
                      240329, 230619, 221226}) {
    EXPECT_FALSE(dates.contains(holiday)) << holiday;
  }
  // Open days next to holidays, which catch a calendar that closes too much. Finding 211231 also
  // shows that the data reaches back past the oldest holiday listed above.
  for (int tradingDay : {251224, 250703, 251128, 260702, 261127, 211231}) {
    EXPECT_TRUE(dates.contains(tradingDay)) << tradingDay;
  }
}

TEST_F(DemoInstallation, ValuesArePlausibleAndRounded) {
  std::set<long> distinctCloses;
  double largestMove = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Fields& r = records_[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(r.adv, std::round(r.adv));
    EXPECT_EQ(r.dec, std::round(r.dec));
    EXPECT_GE(r.adv, 0);
    EXPECT_GE(r.dec, 0);
    EXPECT_GE(r.adv + r.dec, 2800);
    EXPECT_LE(r.adv + r.dec, 3400);
    EXPECT_GT(r.vol, 1000);
    EXPECT_GT(r.upVol, 0);
    EXPECT_GT(r.downVol, 0);
    // Widened before adding, so that the sum is not itself rounded to single precision.
    EXPECT_LE(static_cast<double>(r.upVol) + static_cast<double>(r.downVol), static_cast<double>(r.vol));
    for (float value : {r.vol, r.upVol, r.downVol, r.oex}) {
      const double hundredths = static_cast<double>(value) * 100.0;
      // The tolerance absorbs float rounding: near 3000 a stored value is off by at most about
      // 0.00012, or 0.012 hundredths. A value such as 12.345 gives 1234.5 and fails by half.
      EXPECT_NEAR(hundredths, std::round(hundredths), 0.1) << value << " has more than two decimals";
    }
    // An index level the chart's price labels ("###.#") show without overflowing.
    EXPECT_GT(r.oex, 100);
    // From 999.95 on, one decimal would round to 1000.0 and need a fourth digit before the point.
    EXPECT_LT(r.oex, 999.95);
    distinctCloses.insert(std::lround(r.oex * 100));
    if (i > 0) largestMove = std::max(largestMove, std::fabs(r.oex / records_[i - 1].oex - 1.0));
  }
  EXPECT_GT(distinctCloses.size(), records_.size() * 9 / 10) << "the index wanders";
  EXPECT_GT(largestMove, 0.02) << "some days move the market";
  EXPECT_LT(largestMove, 0.12);
}

TEST_F(DemoInstallation, BreadthFollowsTheIndex) {
  // On the days the index rose most, most issues advanced, and the other way round.
  int agreeing = 0, strongDays = 0;
  for (std::size_t i = 1; i < records_.size(); ++i) {
    const double move = records_[i].oex / records_[i - 1].oex - 1.0;
    // Moves under 1.5 percent are left out; breadth need not agree with the index on those days.
    if (std::fabs(move) < 0.015) continue;
    ++strongDays;
    // Issues and volume must both point the same way. A tie or a split between them counts as
    // neither up nor down, and so against the agreement.
    const bool breadthUp = records_[i].adv > records_[i].dec && records_[i].upVol > records_[i].downVol;
    const bool breadthDown = records_[i].adv < records_[i].dec && records_[i].upVol < records_[i].downVol;
    if ((move > 0 && breadthUp) || (move < 0 && breadthDown)) ++agreeing;
  }
  // Keeps the proportion below from resting on a handful of days. With 30 strong days the bound is
  // 27, so at least 28 must agree.
  ASSERT_GT(strongDays, 20);
  EXPECT_GT(agreeing, strongDays * 9 / 10);
}

TEST_F(DemoInstallation, Def1HoldsTheSuggestedValues) {
  EXPECT_EQ(test::readBytes(dir_ / "DEF1"), "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n");
}

TEST_F(DemoInstallation, Mem1NamesTheLastRecordAndTheDotMatrixPrinterOnPortOne) {
  // The count comes from the records read back, so MEM1 and BRX.NDX have to agree with each other.
  EXPECT_EQ(test::readBytes(dir_ / "MEM1"), std::to_string(records_.size()) + ",0,\"\",\"\",\"E\",\"1\"\r\n");
}

TEST_F(DemoInstallation, LeavesNothingElseBehind) {
  // The comparison depends on order: the names stand in byte order, where R sorts before the
  // underscore.
  EXPECT_EQ(dir_.fileNames(),
            (std::vector<std::string>{"BRX.NDX", "B_BATCH.BAT", "DEF1", "MEM1", "TASKRUNACH.BAT"}));
}

TEST_F(DemoInstallation, TheDeliveredBatchFilesOnlyPrintAMessageAndSucceed) {
  for (const char* name : {"TASKRUNACH.BAT", "B_BATCH.BAT"}) {
    // Changing directory first makes any stray relative output land where the file count below
    // sees it. With /dev/null as input, a script that tried to read would meet end of file instead
    // of waiting.
    const std::string command = "cd '" + dir_.path().string() + "' && /bin/sh ./" + name + " </dev/null";
    const zo::test::ShellRun shell = zo::test::runShell(command);
    const std::string& printed = shell.output;
    EXPECT_EQ(shell.status, 0) << name;
    EXPECT_NE(printed.find(std::string("This is ") + name + " as delivered"), std::string::npos) << printed;
    EXPECT_EQ(dir_.fileNames().size(), 5u) << name << " wrote nothing";
  }
}

TEST(Demo, KeepsTheUsersOwnBatchFile) {
  ScratchDir dir;
  // Unlike the three files in the next test, an existing batch file does not stop the
  // installation; it is kept and the rest is written around it.
  test::writeBytes(dir / "B_BATCH.BAT", "echo mine\n");
  const test::CommandResult result = test::runBrx("demo", {dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::readBytes(dir / "B_BATCH.BAT"), "echo mine\n");
  EXPECT_NE(test::readBytes(dir / "TASKRUNACH.BAT"), "");
  // The newline right after TASKRUNACH.BAT shows that the list ends there, without naming the kept
  // B_BATCH.BAT after it.
  EXPECT_NE(result.out.find("MEM1, TASKRUNACH.BAT\n"), std::string::npos) << result.out;
}

TEST(Demo, NeverOverwritesAnInstallation) {
  for (const char* existing : {"BRX.NDX", "DEF1", "MEM1"}) {
    // A new directory each time, so that each file is shown to block the installation on its own.
    ScratchDir dir;
    test::writeBytes(dir / existing, "precious");
    const test::CommandResult result = test::runBrx("demo", {dir.path().string()});
    EXPECT_EQ(result.status, 1) << existing;
    EXPECT_NE(result.err.find(std::string(existing) + " already exists"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(test::readBytes(dir / existing), "precious");
    // The refusal has to come before the first write, or some of the other files would be left
    // here.
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{existing}) << "nothing else written";
  }
}

TEST(Demo, NeedsExactlyOneDirectory) {
  // Status 2 is for a wrong number of arguments, distinct from the 1 given for an existing
  // installation.
  EXPECT_EQ(test::runBrx("demo", {}).status, 2);
  EXPECT_EQ(test::runBrx("demo", {"a", "b"}).status, 2);
}

}  // namespace
}  // namespace zo::brx
