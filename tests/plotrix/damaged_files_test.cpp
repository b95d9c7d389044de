// PLOTRIX over damaged or hostile files: a damaged tail is no record but no refusal either,
// and anything that is not a file at the daily or settings file's name is reported by name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plotrix_fixture.h"
#include "zo/platform/platform_error.h"
#include "zo/plotrix/plotrix.h"

namespace zo::plotrix::testing {
namespace {

class PlotrixDamagedFiles : public PlotrixScreenTest {
 protected:
  // How the run ended: the program switched to, or the platform error it reported.
  std::string run(int handOver) {
    try {
      runPlotrix(machine(handOver));
    } catch (const platform::ProgramSwitchRequest& request) {
      return request.programFile;
    } catch (const platform::PlatformError& error) {
      return std::string("error: ") + error.what();
    } catch (const test::OutOfKeys&) {
      return "(out of keys)";
    }
    return "(returned)";
  }
};

TEST_F(PlotrixDamagedFiles, APartialLastRecordLeavesTheCurrentChartOnTheLastWholeRecord) {
  writeDailyFile("BRX.NDX", 700);
  std::ofstream("BRX.NDX", std::ios::binary | std::ios::app) << std::string(20, '\x01');  // 700.71 records
  type("n");  // the indicator menu came: leave it
  EXPECT_EQ(run(1), "VADOZ.EXE");
  EXPECT_FALSE(anyScreenHolds("OOPS"));
  EXPECT_TRUE(anyScreenHolds("CHOOSE WHICH INDICATOR TO DISPLAY"));
  EXPECT_EQ(loadUserMemo().lastRecord, 700);
}

// A file longer than the highest record number a chart can end on (a 16-bit number): the
// current chart says so and goes back to the menu instead of charting an older window as the
// latest one.
TEST_F(PlotrixDamagedFiles, ACurrentChartBeyondTheHighestRecordNumberIsRefusedNotMovedBack) {
  writeDailyFile("BRX.NDX", 700);
  std::filesystem::resize_file("BRX.NDX", 40000 * 28);  // records 701 to 40000 read as zeros
  type("x");                                            // the key after the range message
  EXPECT_EQ(run(1), "VADOZ.EXE");
  EXPECT_TRUE(anyScreenHolds("OR FOR LATEST CHART, LARGER THAN  32767"));
  EXPECT_FALSE(anyScreenHolds("CHOOSE WHICH INDICATOR TO DISPLAY"));
  EXPECT_EQ(loadUserMemo().lastRecord, memo_.lastRecord);
}

// Dates out of order (or years that run from 99 into 00) can make the search by a date that
// passes both limits stop before record 630, even before record 1. That is no choice of the
// menu: the OOPS lines stay on the screen above the date question, which is asked again.
class PlotrixDateBeforeTheWindow : public PlotrixDamagedFiles, public ::testing::WithParamInterface<int> {};

TEST_P(PlotrixDateBeforeTheWindow, GivesTheRangeMessageAndAsksForTheDateAgain) {
  writeDailyFile("BRX.NDX", 700);
  DailyFile file;
  DailyRecord late = file.readRecord(GetParam());
  late.date = 991231;  // later than every date of the file
  file.writeRecord(GetParam(), late);
  type(std::to_string(static_cast<int>(tradingDate(650))) + "\r0\rx");
  EXPECT_EQ(run(2), "VADOZ.EXE");
  EXPECT_TRUE(anyScreenHolds("              Exiting, press a key"));  // left by the 0 typed
  bool askedAgainBelowTheMessage = false;
  for (const auto& [kind, shown] : record_.presents) {
    int oops = 0, question = 0;
    for (int r = 1; r <= 25; ++r) {
      const std::string text = test::screenRow(shown, r);
      if (text.starts_with("OOPS!  FOR OLDEST CHART")) oops = r;
      if (text == "         TYPE DATE (YYMMDD) AND PRESS ENTER.") question = r;
    }
    askedAgainBelowTheMessage = askedAgainBelowTheMessage || (oops > 0 && question > oops);
  }
  EXPECT_TRUE(askedAgainBelowTheMessage);
  EXPECT_EQ(loadUserMemo().lastRecord, memo_.lastRecord);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotrixDateBeforeTheWindow, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                           return "record_" + std::to_string(caseInfo.param) + "_dated_later";
                         });

struct Hostile {
  const char* what;
  const char* name;
  void (*make)(const char* name);
  const char* message;
};

class PlotrixHostileFile : public PlotrixDamagedFiles, public ::testing::WithParamInterface<Hostile> {};

TEST_P(PlotrixHostileFile, IsReportedByNameAndWhatIsWrong) {
  writeDailyFile("BRX.NDX", 700);
  std::filesystem::remove(GetParam().name);
  GetParam().make(GetParam().name);
  EXPECT_EQ(run(1), GetParam().message);
}

void makeDirectory(const char* name) { std::filesystem::create_directory(name); }
void makeLoop(const char* name) { std::filesystem::create_symlink(name, name); }
void makeFifo(const char* name) { ::mkfifo(name, 0600); }
void makeQuoteLeftOpen(const char* name) { std::ofstream(name) << "700,0,\"\",\"\",\"E\",\"1\r\n"; }
void makeBinary(const char* name) {
  std::ofstream(name) << std::string(
      "\x7f"
      "ELF\x02\x01\x01\0",
      8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotrixHostileFile,
    ::testing::Values(
        Hostile{"daily_file_a_directory", "BRX.NDX", makeDirectory,
                "error: read BRX.NDX: is a directory, not the daily file"},
        Hostile{"daily_file_a_link_loop", "BRX.NDX", makeLoop,
                "error: read BRX.NDX: the name is a loop of symbolic links"},
        Hostile{"daily_file_a_pipe", "BRX.NDX", makeFifo,
                "error: read BRX.NDX: is a device or pipe, not the daily file"},
        Hostile{"defaults_a_directory", "DEF1", makeDirectory,
                "error: read settings DEF1: is a directory, not a file"},
        Hostile{"memo_a_directory", "MEM1", makeDirectory,
                "error: read settings MEM1: is a directory, not a file"},
        Hostile{"memo_a_pipe", "MEM1", makeFifo, "error: read settings MEM1: is a pipe (FIFO), not a file"},
        Hostile{"memo_with_a_quote_left_open", "MEM1", makeQuoteLeftOpen,
                "error: read settings MEM1: item 6 opens a quote that is not closed on its line"},
        Hostile{"defaults_of_binary_junk", "DEF1", makeBinary,
                "error: read settings DEF1: holds binary data, not settings text (byte 0x02 at offset 4)"}),
    [](const ::testing::TestParamInfo<Hostile>& caseInfo) { return std::string(caseInfo.param.what); });

}  // namespace
}  // namespace zo::plotrix::testing
