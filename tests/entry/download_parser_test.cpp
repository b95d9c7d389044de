// The download parser: both layouts read into days in the daily file's units, and every
// fault of a download found with its line.
#include "zo/keyin/download_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "keyin_fixtures.h"
#include "test_name.h"

namespace zo::keyin {
namespace {

using testing::download;
using testing::withLine;
using testing::withoutLines;

// Unwraps a download that should parse. A fault is reported with its line and reason, but
// ADD_FAILURE does not stop the test, so the caller goes on with an empty Download.
Download parsed(std::string_view text) {
  const ParsedDownload result = parseDownload(text);
  if (const auto* fault = std::get_if<DownloadFault>(&result)) {
    ADD_FAILURE() << "line " << fault->line << ": " << fault->reason;
    return {};
  }
  return std::get<Download>(result);
}

TEST(DownloadParser, OneDayLayoutTakesItsSevenItemsAndScalesTheVolumesByATenThousandth) {
  const Download day = parsed(download("one_day.TXT"));
  EXPECT_EQ(day.layout, DownloadLayout::OneDay);
  EXPECT_EQ(day.days, 1);
  EXPECT_EQ(day.spanText, "151112");
  EXPECT_EQ(day.firstDateText, "151112");
  EXPECT_EQ(day.firstDate, 151112.0f);
  // A failed parse gives no records, so the size is asserted before the first one is indexed.
  ASSERT_EQ(day.records.size(), 1u);
  // The comparison is exact, so the volumes are written as the same float products. A literal such
  // as 3512.34f could differ from the product in its last bit.
  const DailyRecord expected{
      151112, 1123, 2019, 35123400.0f * 0.0001f, 12042100.0f * 0.0001f, 22118000.0f * 0.0001f, 918.83f};
  EXPECT_EQ(day.records[0], expected);
}

TEST(DownloadParser, MultiDayLayoutTakesTheDatesOfBlockOneAndScalesTheVolumesByATenth) {
  const Download days = parsed(download("multi_day_from_last.TXT"));
  EXPECT_EQ(days.layout, DownloadLayout::MultiDay);
  EXPECT_EQ(days.days, 3);
  EXPECT_EQ(days.spanText, "151111-151113");
  EXPECT_EQ(days.firstDateText, "151111");
  EXPECT_EQ(days.firstDate, 151111.0f);
  ASSERT_EQ(days.records.size(), 3u);
  EXPECT_EQ(days.records[0],
            (DailyRecord{151111, 1363, 1745, 36948.0f * 0.1f, 15393.0f * 0.1f, 21007.0f * 0.1f, 931.43f}));
  // The third record comes from the last data line of each of the six blocks, which shows that the
  // blocks are joined day by day.
  EXPECT_EQ(days.records[2],
            (DailyRecord{151113, 876, 2305, 37182.0f * 0.1f, 9727.0f * 0.1f, 26714.0f * 0.1f, 926.02f}));
}

TEST(DownloadParser, TheSameVolumeIsATenthInOneLayoutAndATenThousandthInTheOther) {
  const Download one = parsed(download("one_day.TXT"));
  const Download multi = parsed(download("multi_day_count_one.TXT"));
  // EXPECT_FLOAT_EQ tolerates a difference of a few last bits, so plain decimals can stand for the
  // scaled products here.
  EXPECT_FLOAT_EQ(one.records[0].vol, 3512.34f);
  EXPECT_FLOAT_EQ(multi.records[0].vol, 3655.5f);
}

// The layout follows from the form of the header and not from the day count. Treating this file as
// one-day would scale its volumes by the wrong factor.
TEST(DownloadParser, ACountOfOneInTheLongHeaderIsStillAMultiDayDownload) {
  const Download day = parsed(download("multi_day_count_one.TXT"));
  EXPECT_EQ(day.layout, DownloadLayout::MultiDay);
  EXPECT_EQ(day.days, 1);
  ASSERT_EQ(day.records.size(), 1u);
  EXPECT_EQ(day.records[0].date, 151112.0f);
  EXPECT_EQ(day.records[0].dec, 2442.0f);
  EXPECT_EQ(day.records[0].oex, 924.87f);
}

TEST(DownloadParser, LineEndsBlankLinesAtTheEndAndAnEndOfFileMarkChangeNothing) {
  const std::string crlf = download("multi_day_twelve.TXT");
  std::string lf, cr;
  // Derives the two other line-end styles from the CR LF file: dropping every CR leaves LF alone,
  // and dropping every LF leaves CR alone.
  for (const char c : crlf) {
    if (c != '\r') lf += c;
    if (c != '\n') cr += c;
  }
  const std::vector<DailyRecord> expected = parsed(crlf).records;
  // Guards the loop below: a failed parse gives an empty list, and two empty lists would compare
  // equal.
  ASSERT_EQ(expected.size(), 12u);
  // Besides the line ends, the variants add blank lines, one of them holding spaces, add an
  // end-of-file mark, and take away the end of the last line.
  for (const std::string& text :
       {lf, cr, crlf + "\r\n  \r\n", crlf + "\x1a", lf.substr(0, lf.size() - 1), cr + "\r\r"}) {
    EXPECT_EQ(parsed(text).records, expected);
  }
}

struct FaultCase {
  const char* name;
  std::string text;
  // The 1-based line of the fault, or 0 when the file is empty and there is no line to name.
  int line;
  const char* reasonStart;
};

class DownloadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DownloadFaults, AreFoundWithTheirLine) {
  const ParsedDownload result = parseDownload(GetParam().text);
  const auto* fault = std::get_if<DownloadFault>(&result);
  ASSERT_NE(fault, nullptr) << "accepted";
  EXPECT_EQ(fault->line, GetParam().line);
  // Searching backwards from position 0 can match only there, so this tests for a prefix.
  EXPECT_EQ(fault->reason.rfind(GetParam().reasonStart, 0), 0u) << fault->reason;
  // The session shows a reason from column 2 of its row, so 78 characters end at column 79 and fit
  // an 80-column screen.
  EXPECT_LE(fault->reason.size(), 78u);
}

const std::string kThree = download("multi_day_from_last.TXT");  // 3 days: blocks of 4 lines, 24 lines
const std::string kOne = download("one_day.TXT");                // 7 lines, 21 items

INSTANTIATE_TEST_SUITE_P(
    Download, DownloadFaults,
    ::testing::Values(
        FaultCase{"empty", "", 0, "THE FILE IS EMPTY"},
        FaultCase{"only_blank_lines", "\r\n   \r\n\x1a", 0, "THE FILE IS EMPTY"},
        FaultCase{"count_zero", withLine(kThree, 1, "    0,NYSE-A,151111-151113,1"), 1, "THE DAY COUNT"},
        FaultCase{"count_not_whole", withLine(kThree, 1, "  2.5,NYSE-A,151111-151113,1"), 1, "THE DAY COUNT"},
        FaultCase{"count_negative", withLine(kThree, 1, "   -3,NYSE-A,151111-151113,1"), 1, "THE DAY COUNT"},
        FaultCase{"count_not_a_number", withLine(kThree, 1, "NYSE-A,151111-151113,1"), 1, "THE DAY COUNT"},
        FaultCase{"count_beyond_16_bits", withLine(kThree, 1, "40000,NYSE-A,151111-151113,1"), 1,
                  "THE DAY COUNT"},
        FaultCase{"fewer_lines_than_the_first_block", withoutLines(kThree, 4, 24), 3,
                  "THE DOWNLOAD ENDS HERE"},
        FaultCase{"a_block_missing", withoutLines(kThree, 21, 24), 20, "THE DOWNLOAD ENDS HERE"},
        FaultCase{"a_day_missing", withoutLines(kThree, 7, 7), 23, "THE DOWNLOAD ENDS HERE"},
        FaultCase{"seven_blocks", kThree + "    3,EXTRA,151111-151113,7\r\n151111,0,1\r\n", 25,
                  "A SEVENTH BLOCK"},
        FaultCase{"one_comma_in_block_one", withLine(kThree, 3, "151112,892"), 3,
                  "A DATA LINE NEEDS TWO COMMAS"},
        FaultCase{"no_comma_in_block_six", withLine(kThree, 24, "151113 926.02"), 24,
                  "A DATA LINE NEEDS TWO COMMAS"},
        FaultCase{"blank_data_line", withLine(kThree, 10, ""), 10, "A DATA LINE NEEDS TWO COMMAS"},
        FaultCase{"one_day_22_items", withLine(kOne, 7, "151112,0,918.83,0,5"), 7, "MORE THAN 21 ITEMS"},
        FaultCase{"one_day_22_items_after_a_double_comma", withLine(kOne, 3, "151112,,0,2019"), 7,
                  "MORE THAN 21 ITEMS"},
        FaultCase{"one_day_20_items", withLine(kOne, 7, "151112,0,918.83"), 7,
                  "THE DOWNLOAD ENDS HERE AFTER 20"},
        FaultCase{"one_day_header_alone", " 1,151112\r\n", 1, "THE DOWNLOAD ENDS HERE AFTER 2"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zo::keyin
