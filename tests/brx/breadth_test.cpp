// brx breadth: the daily file's days counted from a folder of stock price histories.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace zo::brx {
namespace {

using test::ScratchDir;

// One row of the table: a folder of stock files with an index file, the options to run with, and
// either the CSV rows that must come out or the refusal that must take their place.
struct Universe {
  // Becomes part of the gtest name, so it must be unique within the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::map<std::string, std::string> stocks;  // file name -> text
  std::string index;
  // Put after the fixed arguments, so a row states just what differs from a plain run with --index
  // and --csv.
  std::vector<std::string> options;
  // Each row reads date, adv, dec, vol, upvol, downvol, oex, with volumes in millions. Because
  // empty stands for a refusal, a row of the table cannot expect a file that has a header and no
  // days.
  std::string csv;                        // the expected rows after the header; empty: refused
  // Looked for in the error stream whether the run succeeds or is refused.
  std::vector<std::string> reportHas;     // lines or parts of lines of the report
};

// Close runs from 100 to 104 while Adj Close stays at 1, so the 101 to 104 in the expected rows
// show that the index value is taken from Close. For stocks it is the adjusted close that counts.
// The dates listed here are also the trading days against which gaps are measured: 2020-01-04 and
// 2020-01-05 are not among them.
const std::string kIndex =
    "Date,Open,High,Low,Close,Adj Close,Volume\n"
    "2020-01-02,0,0,0,100,1,0\n2020-01-03,0,0,0,101,1,0\n2020-01-06,0,0,0,102,1,0\n"
    "2020-01-07,0,0,0,103,1,0\n2020-01-08,0,0,0,104,1,0\n";

// In the first row, 2020-01-03 has A rising on 2 million and B falling on 3 million, giving
// 1,1,5,2,3. On 2020-01-06 A is unchanged on 0.5 million and B rises on 0.25 million: the
// unchanged volume enters the total of 0.75 but neither side. In the gap rows, G skips 2020-01-03
// and 2020-01-06, a gap of 2. With --max-gap 2 its rise on 2020-01-07 counts; with 1 that day
// gives nothing, yet still serves as the close that 2020-01-08 is compared with.
const std::vector<Universe> kUniverses = {
    {"rises_falls_and_equal_closes_with_their_volumes",
     {{"A.csv", "date,close,volume\n2020-01-02,10,1000000\n2020-01-03,11,2000000\n2020-01-06,11,500000\n"},
      {"B.csv", "date,close,volume\n2020-01-02,5,1000000\n2020-01-03,4,3000000\n2020-01-06,6,250000\n"}},
     kIndex, {"--min-issues", "1"},
     "2020-01-03,1,1,5,2,3,101\n2020-01-06,1,0,0.75,0.25,0,102\n",
     {"2 stocks read", "2020-01-02 (0)"}},
    {"a_split_is_no_decline_where_the_adjusted_close_is_given",
     {{"S.csv", "Date,Open,High,Low,Close,Adj Close,Volume\n2020-01-02,0,0,0,100,50,1e6\n"
                "2020-01-03,0,0,0,52,52,1e6\n"},
      {"T.csv", "Date,Close,Volume\n2020-01-02,100,1e6\n2020-01-03,52,1e6\n"}},
     kIndex, {"--min-issues", "1"}, "2020-01-03,1,1,2,1,1,101\n", {}},
    {"a_listing_counts_from_its_second_day_and_a_delisting_stops",
     {{"IPO.csv", "date,close,volume\n2020-01-06,10,1e6\n2020-01-07,12,1e6\n2020-01-08,13,1e6\n"},
      {"GONE.csv", "date,close,volume\n2020-01-02,10,2e6\n2020-01-03,9,2e6\n2020-01-06,8,2e6\n"}},
     kIndex, {"--min-issues", "1"},
     "2020-01-03,0,1,2,0,2,101\n2020-01-06,0,1,2,0,2,102\n2020-01-07,1,0,1,1,0,103\n2020-01-08,1,0,1,1,0,104\n",
     {}},
    {"a_gap_up_to_max_gap_compares_with_the_close_before_it",
     {{"G.csv", "date,close,volume\n2020-01-02,10,1e6\n2020-01-07,12,1e6\n2020-01-08,11,1e6\n"}},
     kIndex, {"--min-issues", "1", "--max-gap", "2"},
     "2020-01-07,1,0,1,1,0,103\n2020-01-08,0,1,1,0,1,104\n", {}},
    {"a_longer_gap_makes_the_day_after_it_count_for_nothing",
     {{"G.csv", "date,close,volume\n2020-01-02,10,1e6\n2020-01-07,12,1e6\n2020-01-08,11,1e6\n"}},
     kIndex, {"--min-issues", "1", "--max-gap", "1"}, "2020-01-08,0,1,1,0,1,104\n", {}},
    {"a_day_with_too_few_issues_is_left_out_and_reported",
     {{"A.csv", "date,close\n2020-01-02,1\n2020-01-03,2\n2020-01-06,3\n2020-01-07,4\n"},
      {"B.csv", "date,close\n2020-01-02,1\n2020-01-03,2\n2020-01-06,3\n"},
      {"C.csv", "date,close\n2020-01-02,1\n2020-01-03,2\n2020-01-06,3\n"}},
     kIndex, {},
     "2020-01-03,3,0,0,0,0,101\n2020-01-06,3,0,0,0,0,102\n",
     {"fewer than 1.5 stocks counted", "2020-01-07 (1)"}},
    {"a_day_the_index_lacks_is_left_out_and_reported_and_not_a_trading_day",
     {{"A.csv", "date,close,volume\n2020-01-02,10,1e6\n2020-01-04,99,1e6\n2020-01-06,11,1e6\n"}},
     kIndex, {"--min-issues", "1", "--max-gap", "0"}, "",
     {"1 days the stocks traded that the index file lacks: 2020-01-04 (1)"}},
    {"a_bad_line_refuses_its_file_and_the_others_count",
     {{"A.csv", "date,close\n2020-01-02,10\n2020-01-03,11\n"},
      {"BAD.csv", "date,close\n2020-01-02,10\n2020-01-03,eleven\n"}},
     kIndex, {"--min-issues", "1"}, "2020-01-03,1,0,0,0,0,101\n",
     {"refused: ", "BAD.csv: line 3: the close \"eleven\" is not a price"}},
    {"strict_stops_at_a_refused_file",
     {{"A.csv", "date,close\n2020-01-02,10\n2020-01-03,11\n"}, {"BAD.csv", "date,close\n2020-01-02,10\n2020-01-06,11\n2020-01-03,11\n"}},
     kIndex, {"--strict"}, "", {"BAD.csv: line 4: the date 2020-01-03 is out of order"}},
    {"newest_first_us_dates_and_from_to",
     {{"A.csv", "Date;Close;Volume\n01/08/2020;13;1000\n01/07/2020;12;1000\n01/06/2020;12;1000\n01/03/2020;11;1000\n"
                "01/02/2020;10;1000\n"}},
     kIndex, {"--min-issues", "1", "--from", "2020-01-06", "--to", "2020-01-07", "--date-format", "MM/DD/YYYY"},
     "2020-01-06,1,0,0.001,0.001,0,102\n2020-01-07,0,0,0.001,0,0,103\n", {}},
};

// Carries no state of its own; each case builds its files in a fresh scratch folder inside the
// test body.
class BreadthUniverses : public ::testing::TestWithParam<Universe> {};

// Writes the universe to disk, runs the command with a CSV as its output, and compares the whole
// file, so an extra, missing or reordered day fails as surely as a wrong number.
TEST_P(BreadthUniverses, GiveTheirDaysOrTheirRefusal) {
  const Universe& universe = GetParam();
  ScratchDir dir;
  // The index file and the output stay outside this folder, since the command is given the folder
  // as its set of stocks.
  std::filesystem::create_directory(dir / "stocks");
  for (const auto& [name, text] : universe.stocks) test::writeBytes(dir / "stocks" / name, text);
  test::writeBytes(dir / "index.csv", universe.index);
  std::vector<std::string> args{(dir / "stocks").string(), "--index", (dir / "index.csv").string(), "--csv",
                                (dir / "out.csv").string()};
  args.insert(args.end(), universe.options.begin(), universe.options.end());
  const test::CommandResult result = test::runBrx("breadth", args);
  if (universe.csv.empty()) {
    // Status 1 is a refusal of the data; a faulty command line gives 2, as the command line test
    // below expects.
    EXPECT_EQ(result.status, 1) << result.err;
    // A refused run must not leave even a header behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
  } else {
    // An assertion rather than an expectation, because reading the output makes sense only after a
    // successful run.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::readBytes(dir / "out.csv"), "date,adv,dec,vol,upvol,downvol,oex\n" + universe.csv);
  }
  for (const std::string& part : universe.reportHas) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Table, BreadthUniverses, ::testing::ValuesIn(kUniverses),
                         [](const auto& param) { return std::string(param.param.name); });

// Into a daily file as brx import writes one: appended after its last record, all or nothing.
TEST(BreadthIntoADailyFile, AppendsAfterTheLastRecordAndRefusesWhatWouldNotFollowIt) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "stocks");
  test::writeBytes(dir / "stocks" / "A.csv", "date,close,volume\n2020-01-02,10,1e6\n2020-01-03,11,1e6\n2020-01-06,10,2e6\n");
  test::writeBytes(dir / "index.csv", kIndex);
  // Runs the command on the same stocks, index and daily file each time, so the three calls below
  // differ in their date range alone. The daily file goes last, after the options. The calls
  // depend on their order: each one meets the file as the call before it left it.
  const auto breadth = [&](std::vector<std::string> options) {
    std::vector<std::string> args{(dir / "stocks").string(), "--index", (dir / "index.csv").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back((dir / "BRX.NDX").string());
    return test::runBrx("breadth", args);
  };
  // 2020-01-02 is the stock's first day and has nothing to compare with, so the range up to
  // 2020-01-03 yields a single record.
  const test::CommandResult first = breadth({"--to", "2020-01-03"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("1 record added, 1 in all"), std::string::npos) << first.out;
  const std::string afterFirst = test::readBytes(dir / "BRX.NDX");

  // Without a range the days start again at 2020-01-03, which the file already holds. 2020-01-06
  // would have followed on properly, but the run is refused as a whole and the bytes must stay the
  // same.
  const test::CommandResult again = breadth({});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("is not after the last record"), std::string::npos) << again.err;
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), afterFirst);

  // The range limits the days written, not the closes compared: 2020-01-06 falls from 11 to 10
  // against 2020-01-03, a day before --from. That gives no advance, one decline and 2 million of
  // volume, all of it down.
  const test::CommandResult rest = breadth({"--from", "2020-01-04"});
  ASSERT_EQ(rest.status, 0) << rest.err;
  const std::vector<test::Fields> records = test::parseRecords(test::readBytes(dir / "BRX.NDX"));
  // Must hold before the second record is read below.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(test::sameBits(records[1], {200106, 0, 1, 2, 0, 2, 102}));
}

// A report or CSV named as the index file or the daily file would replace it: refused, both
// left as they were.
TEST(BreadthIntoADailyFile, RefusesAReportOrCsvThatIsOneOfItsFiles) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "stocks");
  test::writeBytes(dir / "stocks" / "A.csv", "date,close\n2020-01-02,1\n2020-01-03,2\n");
  test::writeBytes(dir / "index.csv", kIndex);
  // The daily file exists but is empty, so the check at the end notices a report written over it
  // as well as any record appended.
  test::writeBytes(dir / "BRX.NDX", "");
  const std::string stocks = (dir / "stocks").string(), index = (dir / "index.csv").string(),
                    daily = (dir / "BRX.NDX").string();
  // The report aimed at the daily file, the report aimed at the index, and the CSV aimed at the
  // index. The last has no daily file, because --csv takes its place.
  const std::vector<std::vector<std::string>> cases = {
      {stocks, "--index", index, "--report", daily, daily},
      {stocks, "--index", index, "--report", index, daily},
      {stocks, "--index", index, "--csv", index},
  };
  for (const std::vector<std::string>& args : cases) {
    const test::CommandResult result = test::runBrx("breadth", args);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("itself; nothing written"), std::string::npos) << result.err;
  }
  EXPECT_EQ(test::readBytes(dir / "index.csv"), kIndex);
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), "");
}

// A record holds its date as a YYMMDD number, so 1999-12-31 is 991231 while 2000-01-03 is 103, and
// the dates would run backwards within one file. The message has to name the two ranges that keep
// each century apart, and no file may be created.
TEST(BreadthIntoADailyFile, RefusesDaysFrom1999Into2000WithTheWayToSplitThem) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "stocks");
  test::writeBytes(dir / "stocks" / "A.csv", "date,close\n1999-12-30,1\n1999-12-31,2\n2000-01-03,3\n");
  test::writeBytes(dir / "index.csv", "date,close\n1999-12-30,1\n1999-12-31,2\n2000-01-03,3\n");
  const test::CommandResult result = test::runBrx(
      "breadth", {(dir / "stocks").string(), "--index", (dir / "index.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("--to 1999-12-31 and --from 2000-01-01"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "BRX.NDX"));
}

// The paths named here are not created by the test; each case must fail on its arguments, with
// status 2 and a message naming the argument at fault. The case with "extra" shows that no daily
// file is accepted once --csv is given.
TEST(BreadthCommandLine, NamesWhatIsMissingOrWrong) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"stocks", "out.ndx"}, "missing --index"},
      {{"--index", "i.csv"}, "missing DIR"},
      {{"stocks", "--index", "i.csv"}, "missing FILE (or --csv OUT.csv)"},
      {{"stocks", "--index", "i.csv", "--csv", "o.csv", "extra"}, "unexpected argument \"extra\""},
      {{"stocks", "--index", "i.csv", "--max-gap", "two", "f"}, "--max-gap takes a whole number"},
      {{"stocks", "--index", "i.csv", "--from", "tomorrow", "f"}, "--from takes a date"},
      {{"stocks", "--index", "i.csv", "--columns", "price=Last", "f"}, "is not NAME=COLUMN"},
  };
  for (const auto& wrong : cases) {
    const test::CommandResult result = test::runBrx("breadth", wrong.args);
    EXPECT_EQ(result.status, 2) << wrong.says;
    EXPECT_NE(result.err.find(wrong.says), std::string::npos) << result.err;
  }
}

// A straightforward count to hold the command against: for every trading day and every stock,
// the stock's row that day and its row before, looked up by date.
struct ReferenceDay {
  // The unchanged count is no field of a record, but a day on which stocks merely stood still
  // still gets one.
  int adv = 0, dec = 0, unch = 0;
  // Unchanged volume goes into the day's total alone.
  double upVolume = 0, downVolume = 0, unchangedVolume = 0;
};

TEST(BreadthRandomUniverses, EqualAStraightforwardCountDayForDay) {
  // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing round can
  // be repeated.
  std::mt19937 random(20270103);
  for (int round = 0; round < 6; ++round) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "stocks");
    const int days = 60;
    const int maxGap = static_cast<int>(random() % 4);
    std::vector<int> trading;  // day numbers from 2020-01-01 that the index trades
    std::ostringstream index;
    index << "Date,Close\n";
    // About one day in seven is left out of the index, and stock rows are later drawn only from
    // the days kept. Dates treat every month as 28 days long, which keeps them valid and in order:
    // day 30 becomes 2020-02-03.
    for (int day = 0; static_cast<int>(trading.size()) < days; ++day) {
      if (random() % 7 == 0) continue;
      trading.push_back(day);
      index << "2020-" << (day / 28 + 1 < 10 ? "0" : "") << day / 28 + 1 << "-" << (day % 28 + 1 < 10 ? "0" : "")
            << day % 28 + 1 << "," << 1000 + day << ".25\n";
    }
    test::writeBytes(dir / "index.csv", index.str());
    // Must format a day exactly as the index lines above do, or the stock rows would fall on days
    // the index lacks.
    const auto dateText = [](int day) {
      std::ostringstream text;
      text << "2020-" << (day / 28 + 1 < 10 ? "0" : "") << day / 28 + 1 << "-" << (day % 28 + 1 < 10 ? "0" : "")
           << day % 28 + 1;
      return text.str();
    };
    // Each stock: a close on some trading days (runs with gaps, equal closes now and then).
    std::vector<std::map<int, std::pair<double, double>>> stocks(12);
    for (std::size_t s = 0; s < stocks.size(); ++s) {
      std::ostringstream file;
      file << "Date,Close,Volume\n";
      double close = 20 + static_cast<double>(s);
      // A stock starts up to nine trading days late and ends up to nine early, which brings
      // listings and delistings into the count.
      const std::size_t first = random() % 10, last = trading.size() - random() % 10;
      for (std::size_t t = first; t < last; ++t) {
        if (random() % 6 == 0) continue;
        // A step from -2 to 2, halved, moves the close by at most 1; a step of 0 gives the equal
        // closes.
        const int step = static_cast<int>(random() % 5) - 2;
        close = std::max(1.0, close + step * 0.5);
        const double volume = 1000.0 * static_cast<double>(random() % 5000);
        stocks[s][trading[t]] = {close, volume};
        // The stream prints six significant digits, enough for these closes and volumes to reach
        // the file without loss. Volumes from a million up come out in exponent form, 4999000 as
        // 4.999e+06, so the command has to read that too.
        file << dateText(trading[t]) << "," << close << "," << volume << "\n";
      }
      test::writeBytes(dir / "stocks" / ("S" + std::to_string(s) + ".csv"), file.str());
    }
    const test::CommandResult result =
        test::runBrx("breadth", {(dir / "stocks").string(), "--index", (dir / "index.csv").string(), "--min-issues",
                                 "1", "--max-gap", std::to_string(maxGap), (dir / "BRX.NDX").string()});
    ASSERT_EQ(result.status, 0) << result.err;

    std::vector<test::Fields> expected;
    for (std::size_t t = 0; t < trading.size(); ++t) {
      ReferenceDay count;
      for (const auto& stock : stocks) {
        const auto today = stock.find(trading[t]);
        // A stock that did not trade this day, or whose first row this is, has no change to count.
        // The test for end must come first, as the step back below needs a real row with another
        // before it.
        if (today == stock.end() || today == stock.begin()) continue;
        const auto before = std::prev(today);
        const auto beforePlace = std::find(trading.begin(), trading.end(), before->first) - trading.begin();
        // Counts the trading days skipped between the two rows: places 3 and 5 have one between
        // them, which passes when maxGap is 1 and not when it is 0.
        if (static_cast<int>(t) - static_cast<int>(beforePlace) - 1 > maxGap) continue;
        const double change = today->second.first - before->second.first;
        (change > 0 ? count.adv : change < 0 ? count.dec : count.unch) += 1;
        (change > 0 ? count.upVolume : change < 0 ? count.downVolume : count.unchangedVolume) += today->second.second;
      }
      // With --min-issues 1 a day needs one counted stock to get a record, so the first trading
      // day never has one.
      if (count.adv + count.dec + count.unch == 0) continue;
      const int day = trading[t];
      // Fields in record order, the date as YYMMDD: day 30 gives 200000 + 200 + 3 = 200203.
      // Volumes are whole numbers summed exactly in double, so the order of adding cannot change
      // the bits compared below.
      expected.push_back({static_cast<float>(200000 + (day / 28 + 1) * 100 + day % 28 + 1),
                          static_cast<float>(count.adv), static_cast<float>(count.dec),
                          static_cast<float>((count.upVolume + count.downVolume + count.unchangedVolume) / 1e6),
                          static_cast<float>(count.upVolume / 1e6), static_cast<float>(count.downVolume / 1e6),
                          static_cast<float>(1000 + day + 0.25)});
    }
    const std::vector<test::Fields> written = test::parseRecords(test::readBytes(dir / "BRX.NDX"));
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(written.size(), expected.size()) << "round " << round;
    for (std::size_t i = 0; i < written.size(); ++i)
      EXPECT_TRUE(test::sameBits(written[i], expected[i])) << "round " << round << ", day " << i;
  }
}

}  // namespace
}  // namespace zo::brx
