// brx series: the chart program's computation from DIR/BRX.NDX and DIR/DEF1 as CSV, and
// clear refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "brx.h"
#include "chart_compare.h"
#include "fixtures.h"
#include "reference_chart.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/series_csv.h"
#include "zo/shared/settings_files.h"

namespace zo::test {
namespace {

// Calls the series command within the test process, with string streams for its output, and judges
// what it wrote. The fixture saves a daily file and a DEF1, and its tests compare the CSV as text
// with one built straight from loadBars, computeChart and writeSeriesCsv, so a difference points
// to how the options were read and resolved. Refusals are judged by status and message. The test
// on demo data parses the CSV back into floats and holds them bit for bit against the plain
// reference computation.
struct SeriesRun {
  int status;
  std::string out, err;
};

SeriesRun series(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  std::istringstream in;
  brx::CommandIo io{out, err, in};
  const int status = brx::runCommand("series", args, io);
  return {status, out.str(), err.str()};
}

class SeriesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    writeDailyFile(dir / "BRX.NDX", breadthRecords());
    // Must be set before the save: DEF1 and the defaults used by expectedCsv have to agree. The
    // key A case gives no --periods and counts on this 5 to be offered 2 periods.
    defaults.shortAverage = 5;
    saveChartDefaults(defaults, dir / "DEF1");
  }
  // Takes parameters that are already resolved, so each case spells out what the command should
  // have made of its options. The RunState is new on each call, as a command run starts without
  // the state of earlier charts.
  std::string expectedCsv(std::int64_t end, const chart::ChartParameters& p) const {
    const chart::BarWindow bars = chart::loadBars(DailyFile(dir / "BRX.NDX"), end);
    chart::RunState run;
    std::ostringstream out;
    chart::writeSeriesCsv(out, bars, chart::computeChart(bars, chart::chartSettingsFrom(defaults), p, run));
    return out.str();
  }
  TempDir dir;
  ChartDefaults defaults;
};

TEST_F(SeriesCommand, WritesTheChartOfTheResolvedParameters) {
  const std::string d = dir.path().string();
  struct Case {
    std::vector<std::string> args;
    std::int64_t end;
    chart::ChartParameters expected;
  };
  // The expected fields are key, periods, smoothing, envelope fraction and zoom. Periods are held
  // to a range (75 becomes 50, -4 becomes 1) and smoothing follows as 2 / (periods + 1), so 50
  // gives 2/51 and 1 gives 1. Keys without periods expect 0 and 0.4. Zoom 9 becomes 3, and x
  // becomes 1.
  const Case cases[] = {
      {{d, "--end", "742", "--key", "j", "--periods", "75", "--zoom", "9"},
       742,
       {'J', 50, 2.0f / 51, .05f, 3}},
      {{d, "--end", "700", "--key", "A"}, 700, {'A', 2, 2.0f / 3, .05f, 1}},  // short average 5 offers 2
      {{d, "--end", "630", "--key", "C", "--percent", ".1", "--zoom", "x"}, 630, {'C', 0, 0.4f, .1f, 1}},
      {{d, "--end=650", "--key=W", "--zoom=2"}, 650, {'W', 0, 0.4f, .05f, 2}},
      {{d, "--end", "742", "--key", "I", "--periods", "-4"}, 742, {'I', 1, 1.0f, .05f, 1}},
  };
  for (const Case& c : cases) {
    const SeriesRun run = series(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expectedCsv(c.end, c.expected)) << c.args[2];
  }
}

TEST_F(SeriesCommand, RefusesWithAClearMessage) {
  const std::string d = dir.path().string();
  TempDir shortDir;
  // One record fewer than the 630 a chart needs, so the file itself is refused, with a message
  // other than the one for an end record out of range.
  writeDailyFile(shortDir / "BRX.NDX", syntheticRecords(629, 1));
  saveChartDefaults(defaults, shortDir / "DEF1");
  TempDir noDefaults;
  writeDailyFile(noDefaults / "BRX.NDX", syntheticRecords(700, 1));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 1 stands for data that cannot serve the request, status 2 for bad options or absent
  // files. The ends 629 and 743 lie just outside the accepted 630 ... 742.
  const Case cases[] = {
      {{d, "--end", "629", "--key", "A"}, 1, "end record 629 is outside 630 ... 742"},
      {{d, "--end", "743", "--key", "A"}, 1, "outside 630 ... 742"},
      {{shortDir.path().string(), "--end", "629", "--key", "A"},
       1,
       "holds 629 records; a chart needs at least 630"},
      {{(dir / "nothing").string(), "--end", "700", "--key", "A"}, 2, "BRX.NDX: no such file"},
      {{noDefaults.path().string(), "--end", "700", "--key", "A"}, 2, "DEF1: no such file"},
      {{d, "--end", "700", "--key", "R"}, 2, "--key needs one of the letters ABCDEFGHIJKLMOPQVW"},
      {{d, "--end", "700"}, 2, "missing --key"},
      {{d, "--key", "A"}, 2, "missing --end"},
      {{d, "--end", "700.5", "--key", "A"}, 2, "whole record number"},
      {{d, "--end", "700", "--key", "B", "--periods", "3"}, 2, "asks for no periods"},
      {{d, "--end", "700", "--key", "A", "--percent", ".1"}, 2, "asks for no percentage"},
      {{d, "--end", "700", "--key", "I", "--periods", "ten"}, 2, "--periods needs a number"},
      {{d, "--end", "700", "--key", "I", "--zoom", "12"}, 2, "--zoom needs the one key"},
  };
  for (const Case& c : cases) {
    const SeriesRun run = series(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A refusal leaves the output empty, so a reader of the CSV cannot take half a chart for a
    // whole one.
    EXPECT_EQ(run.out, "");
  }
}

// The demo installation of brx demo, every indicator, against the reference computation.
TEST(SeriesCommandOnDemoData, EveryIndicatorMatchesTheReference) {
  TempDir demo;
  {
    std::ostringstream out, err;
    std::istringstream in;
    brx::CommandIo io{out, err, in};
    ASSERT_EQ(brx::runCommand("demo", {(demo / "data").string()}, io), 0) << err.str();
  }
  const std::filesystem::path dir = demo / "data";
  const DailyFile file(dir / "BRX.NDX");
  std::vector<DailyRecord> records;
  // Records count from 1 in the file but from 0 in the vector, which is the layout referenceBars
  // expects.
  for (std::int64_t n = 1; n <= file.recordCount(); ++n) records.push_back(file.readRecord(n));
  const ChartDefaults defaults = loadChartDefaults(dir / "DEF1");
  const int count = static_cast<int>(records.size());
  // The smallest end a chart accepts, one inside the file and the last record. The middle one
  // needs at least 730 demo records; with fewer the command would refuse it.
  for (int end : {630, count - 100, count}) {
    const ReferenceBars bars = referenceBars(records, end);
    for (const chart::IndicatorInfo& info : chart::indicatorTable()) {
      const std::string key(1, info.key);
      std::vector<std::string> args = {dir.string(), "--end", std::to_string(end), "--key", key,
                                       "--zoom",     "3"};
      ReferenceInput in;
      in.key = info.key;
      in.zoomMode = 3;
      // The reference takes whole averages. In the default rounding mode nearbyint sends halves to
      // the even neighbour, so 2.5 would give 2.
      in.priceAverage = static_cast<int>(std::nearbyint(defaults.priceAverage));
      in.shortDtoAverage = static_cast<int>(std::nearbyint(defaults.shortDtoAverage));
      in.envelopePercent = defaults.envelopeFraction;
      // The reference gets resolved values, here 2 / (9 + 1) = 0.2. Other indicators keep 1 and
      // 0.4, and must not be given --periods, which the command refuses for them.
      if (info.asksPeriods()) {
        args.insert(args.end(), {"--periods", "9"});
        in.periods = 9;
        in.smoothing = 2.0f / 10.0f;
      }
      // Starts at zero for each chart because each command call is a run of its own; a flow
      // carried over would change the reference for MODIFIED OBV.
      float flow = 0;
      const ReferenceChart ref = referenceChart(bars, in, flow);
      const SeriesRun run = series(args);
      ASSERT_EQ(run.status, 0) << run.err;
      std::istringstream csv(run.out);
      std::string line;
      std::getline(csv, line);
      for (std::size_t b = 1; b <= 210; ++b) {
        ASSERT_TRUE(std::getline(csv, line));
        std::vector<float> v;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) v.push_back(std::strtof(field.c_str(), nullptr));
        ASSERT_EQ(v.size(), 10u);
        SCOPED_TRACE(key + " end " + std::to_string(end) + " bar " + std::to_string(b));
        // Field 0 is the bar number. Field 5, the low, is passed over because ReferenceChart holds
        // no low column.
        EXPECT_TRUE(sameBits(v[1], bars.date[b]));
        EXPECT_TRUE(sameBits(v[2], bars.close[b]));
        EXPECT_TRUE(sameBits(v[3], ref.priceAvg[b]));
        EXPECT_TRUE(sameBits(v[4], ref.high[b]));
        EXPECT_TRUE(sameBits(v[6], ref.value[b]));
        EXPECT_TRUE(sameBits(v[7], ref.signal[b]));
        EXPECT_TRUE(sameBits(v[8], ref.middle[b]));
        EXPECT_TRUE(sameBits(v[9], ref.lower[b]));
      }
    }
  }
}

TEST_F(SeriesCommand, HelpDocumentsTheColumns) {
  const SeriesRun run = series({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("bar,date,close,price_average,high,low,value,signal,middle,lower"),
            std::string::npos);
  EXPECT_NE(run.out.find("range,min,max"), std::string::npos);
}

}  // namespace
}  // namespace zo::test
