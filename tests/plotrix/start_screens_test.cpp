// PLOTRIX's start-up screens driven through the in-memory console backend.

#include <gtest/gtest.h>

#include "plotrix_fixture.h"
#include "test_name.h"
#include "zo/platform/platform_error.h"
#include "zo/plotrix/chart_start.h"

namespace zo::plotrix::testing {
namespace {

using platform::ProgramSwitchRequest;

// Every test starts from a daily file of 700 records. A chart spans 630 records, so the valid last
// records run from 630 to 700. The hand-over value picks how start-up asks: 1 asks nothing, 2 asks
// for a date, 3 for a record number, and 0 for the record and then the date.
class PlotrixStartTest : public PlotrixScreenTest {
 protected:
  void SetUp() override {
    PlotrixScreenTest::SetUp();
    writeDailyFile("BRX.NDX", 700);
  }
  // Runs start-up to its end; fails the test when it leaves for another program.
  ChartStart start(int handOver) {
    try {
      return runChartStart(machine(handOver));
    } catch (const ProgramSwitchRequest& request) {
      ADD_FAILURE() << "switched to " << request.programFile;
    }
    // ADD_FAILURE does not end the test, so an empty ChartStart is returned and the caller's own
    // checks still run.
    return {};
  }
  // Runs start-up expecting it to leave for the main menu.
  void expectMenu(int handOver) {
    // Start-up leaves for another program by throwing, so here a normal return is the failure.
    try {
      runChartStart(machine(handOver));
      ADD_FAILURE() << "start-up ended without leaving";
    } catch (const ProgramSwitchRequest& request) {
      EXPECT_EQ(request.programFile, "VADOZ.EXE");
      EXPECT_EQ(request.handOverValue, 0);
    }
  }
};

TEST_F(PlotrixStartTest, RecordNumberPromptShowsLastRecordAndLimitsInTheirColours) {
  type("700\r");
  start(3);
  // By now start-up has run to its end, so the prompt is read from the first recorded frame, not
  // from the current screen.
  const platform::Screen& shown = record_.presents.front().second;
  ASSERT_GE(record_.presents.size(), 1u);
  auto text = [&](int r) {
    std::string line;
    for (int c = 1; c <= 80; ++c) line += static_cast<char>(shown.at(r, c).ch);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row reads as an
    // empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  // Start-up prints two blank lines before the prompt.
  EXPECT_EQ(text(3), "LAST RECORD YOU USED WAS  650");
  EXPECT_EQ(shown.at(3, 1).fg, 7);
  EXPECT_EQ(text(4), "      ENTER ANY NUMBER BETWEEN   630 AND 700");
  EXPECT_EQ(shown.at(4, 1).fg, 11);
  // Six blanks and 24 characters of text fill columns 1 to 30 and three blanks follow, so 630
  // stands in columns 34 to 36 and 700 in 42 to 44.
  EXPECT_EQ(shown.at(4, 34).fg, 14);  // "630"
  EXPECT_EQ(shown.at(4, 37).fg, 11);  // " AND"
  EXPECT_EQ(shown.at(4, 42).fg, 14);  // " 700 "
  EXPECT_EQ(text(5), "          Or enter 0 (zero) for the menu.");
  EXPECT_EQ(shown.at(5, 11).fg, 7);
  EXPECT_EQ(shown.at(1, 1).bg, 1);
}

// One typed input and the window it must give, where first is last - 629: 650 gives 21 to 650.
struct WindowCase {
  const char* typed;
  std::int64_t first;
  std::int64_t last;
};

class PlotrixRecordChoiceTest : public PlotrixStartTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PlotrixRecordChoiceTest, ChartsTheSixHundredThirtyRecordsEndingThere) {
  type(GetParam().typed);
  const ChartStart chosen = start(3);
  EXPECT_EQ(chosen.firstRecord, GetParam().first);
  EXPECT_EQ(chosen.lastRecord, GetParam().last);
  // The memo the chart program keeps in MEM1 once its menu is shown (the sessions check the file).
  EXPECT_EQ(chosen.memo.lastRecord, GetParam().last);
}

// 629 is one below the lowest valid number and 701 one above the highest, so the third case meets
// both refusals before 650 is taken.
INSTANTIATE_TEST_SUITE_P(SevenHundredRecords, PlotrixRecordChoiceTest,
                         ::testing::Values(WindowCase{"630\r", 1, 630}, WindowCase{"700\r", 71, 700},
                                           // Refused numbers first: the prompt comes again.
                                           WindowCase{"629\r701\r650\r", 21, 650}),
                         [](const ::testing::TestParamInfo<WindowCase>& caseInfo) {
                           // The typed text holds carriage returns, which a gtest name may not
                           // contain, so it is spelled out.
                           return "typed_" + test::spelledNameOf(caseInfo.param.typed);
                         });

TEST_F(PlotrixStartTest, OutOfRangeShowsTheOopsLinesAndAsksAgain) {
  type("629\r0\r");
  expectMenu(3);
  const int oops = rowHolding("OOPS!  FOR OLDEST CHART DO NOT USE A NUMBER SMALLER THAN 630");
  // rowHolding gives 0 when no row matches, so this must hold before the neighbouring rows are
  // read relative to it.
  ASSERT_GT(oops, 0);
  EXPECT_EQ(row(oops - 1), "");
  EXPECT_EQ(row(oops + 1), "        OR FOR LATEST CHART, LARGER THAN  700");
  EXPECT_EQ(row(oops + 2), "");
  EXPECT_EQ(row(oops + 3), "TO RETURN TO MENU ENTER   0 (ZERO)");
  EXPECT_EQ(row(oops + 4), "");
  EXPECT_EQ(row(oops + 5), "LAST RECORD YOU USED WAS  650");
  EXPECT_EQ(loadUserMemo(), memo_) << "MEM1 is rewritten only after a valid choice";
}

// Letters and an empty line take the same way out as 0, without the OOPS lines that 629 gets.
TEST_F(PlotrixStartTest, ZeroOrTextGoesToTheMenuAtOnce) {
  for (const char* typed : {"0\r", "ABC\r", "\r"}) {
    type(typed);
    expectMenu(3);
    EXPECT_EQ(rowHolding("OOPS"), 0) << typed;
  }
}

TEST_F(PlotrixStartTest, CurrentChartAsksNothing) {
  // No key is typed beforehand. The window ends at the newest record, 700, although the memo says
  // 650.
  const ChartStart chosen = start(1);
  EXPECT_EQ(chosen.firstRecord, 71);
  EXPECT_EQ(chosen.lastRecord, 700);
  EXPECT_EQ(rowHolding("LAST RECORD"), 0);
  const int loading = rowHolding("LOADING ...");
  ASSERT_GT(loading, 0);
  EXPECT_EQ(row(loading), "LOADING ...                                                  b201.06");
  EXPECT_EQ(screen().at(loading, 1).fg, 12);
  EXPECT_EQ(screen().at(loading, 62).fg, 9);
  EXPECT_EQ(row(loading - 1), "");
  EXPECT_EQ(row(loading + 1), "");
}

TEST_F(PlotrixStartTest, MemoKeepsItsOtherItemsAfterTheRewrite) {
  type("690\r");
  const ChartStart chosen = start(3);
  // Only the last record may differ from the memo on disk; the other items must come through
  // unchanged.
  UserMemo expected = memo_;
  expected.lastRecord = 690;
  EXPECT_EQ(chosen.memo, expected);
  EXPECT_EQ(loadUserMemo(), memo_) << "the chart program rewrites MEM1, once its menu is shown";
}

TEST_F(PlotrixStartTest, WeekendDateChartsTheFridayBefore) {
  // Record 700 is the 700th weekday from 960101; find a Saturday within the file.
  std::int64_t friday = 660;
  while (tradingDate(friday + 1) - tradingDate(friday) != 3) ++friday;  // Fri -> Mon, same month
  // Dates are yymmdd numbers, so a Friday and its Monday differ by 3 only within one month, and
  // adding 1 then gives a real Saturday. Here record 660 is Friday 980710 and the date typed is
  // 980711.
  const float saturday = tradingDate(friday) + 1;
  type(std::to_string(static_cast<int>(saturday)) + "\r");
  const ChartStart chosen = start(2);
  EXPECT_EQ(chosen.lastRecord, friday);
  const int heading = rowHolding("RECORD NUMBER   DATE:");
  ASSERT_GT(heading, 0);
  const std::string expected = " " + std::to_string(friday) + " ";
  // The record number with a blank on each side is padded to 14 columns, then a blank and the date
  // follow: 660 is followed by ten blanks in all before the blank and 980710.
  EXPECT_EQ(row(heading + 1), expected + std::string(14 - expected.size(), ' ') + " " +
                                  std::to_string(static_cast<int>(tradingDate(friday))));
  EXPECT_EQ(row(heading + 2), "....");
}

TEST_F(PlotrixStartTest, DateScreenRefusesDatesOutsideTheFile) {
  const int last = static_cast<int>(tradingDate(700));
  const int oldest = static_cast<int>(tradingDate(630));
  // Each limit is missed by one: 980905 is past the last date 980904, 980528 is before record
  // 630's date 980529, and 980529 itself is accepted.
  type(std::to_string(last + 1) + "\r" + std::to_string(oldest - 1) + "\r" + std::to_string(oldest) + "\r");
  const ChartStart chosen = start(2);
  EXPECT_EQ(chosen.lastRecord, 630);
  EXPECT_TRUE(anyScreenHolds("              DATE IS TOO LARGE"));
  EXPECT_TRUE(anyScreenHolds("              DATE IS TOO SMALL"));
  EXPECT_GT(rowHolding("   LAST DATE IN FILE IS:  " + std::to_string(last) + "  THE RECORD NUMBER IS:  700"),
            0);
  EXPECT_GT(rowHolding("Do not use a date before  " + std::to_string(oldest)), 0);
  EXPECT_EQ(row(rowHolding("....") - 1), " 630          " + std::string(" ") + std::to_string(oldest));
}

TEST_F(PlotrixStartTest, DateScreenZeroExitsAfterAKey) {
  // The x is the key that the exit message waits for after the zero.
  type("0\rx");
  expectMenu(2);
  const int exiting = rowHolding("              Exiting, press a key");
  ASSERT_GT(exiting, 0);
  EXPECT_EQ(screen().at(exiting, 15).fg, 12);
}

TEST_F(PlotrixStartTest, OtherModesAskTheRecordThenTheDate) {
  // The date decides: 680 is accepted first, yet the date of record 700 moves the end of the chart
  // to 700.
  type("680\r" + std::to_string(static_cast<int>(tradingDate(700))) + "\r");
  const ChartStart chosen = start(0);
  EXPECT_EQ(chosen.lastRecord, 700);
  EXPECT_TRUE(anyScreenHolds("THE RECORD NUMBER IS:  680"));
}

TEST_F(PlotrixStartTest, ShortDailyFileSendsBackToTheMenu) {
  writeDailyFile("BRX.NDX", 0);
  // The record count follows from the file size at 28 bytes a record. Growing the file to 629
  // records leaves it one short of a chart.
  std::filesystem::resize_file("BRX.NDX", 629 * 28);
  // The length is checked in every mode, before any number or date is needed; the single x only
  // answers the message.
  for (int mode : {1, 2, 3, 0}) {
    type("x");
    expectMenu(mode);
    EXPECT_GT(rowHolding("THE DATA FILE BRX.NDX HOLDS 629 RECORDS."), 0) << mode;
    EXPECT_GT(rowHolding("A CHART NEEDS AT LEAST 630 RECORDS."), 0);
  }
  EXPECT_EQ(loadUserMemo(), memo_);
}

TEST_F(PlotrixStartTest, MissingDailyFileSendsBackToTheMenu) {
  std::filesystem::remove("BRX.NDX");
  type("x");
  expectMenu(1);
  EXPECT_GT(rowHolding("THE DATA FILE BRX.NDX IS MISSING."), 0);
}

TEST_F(PlotrixStartTest, MissingSettingsFileIsAnError) {
  for (const char* name : {"MEM1", "DEF1"}) {
    // Both files are written again in each round, so exactly one is missing at a time.
    saveUserMemo(memo_);
    saveChartDefaults(defaults_);
    std::filesystem::remove(name);
    try {
      runChartStart(machine(1));
      ADD_FAILURE() << "no error for missing " << name;
    } catch (const platform::PlatformError& error) {
      // A missing settings file ends in an error naming it, unlike a missing daily file, which
      // leads back to the menu.
      EXPECT_NE(error.file().find(name), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zo::plotrix::testing
