// The import of a download, run headless over a daily file of the real data: the screens,
// the bytes of the daily file after the write, and every bad download refused with nothing
// written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <variant>

#include "keyin_fixtures.h"
#include "keyin_session.h"
#include "zo/keyin/download_parser.h"

namespace zo::keyin {
namespace {

using testing::breadthDays;
using testing::breadthFile;
using testing::download;
using testing::KeyinRun;
using testing::runKeyin;
using testing::withLine;

const std::string kDaily = breadthFile();  // 742 days, 121203 to 151111

// std::get throws when the parse gives anything but a Download, so a fixture that no longer parses
// stops the test here. The expected days come from parseDownload itself, so Imports tests where
// the days land and how the file is encoded; printed values are checked against literals in the
// review tests below.
std::vector<DailyRecord> daysOf(const std::string& name) {
  return std::get<Download>(parseDownload(download(name))).records;
}

// The real days with the download's days written from `start` on.
std::string expectedFile(std::int64_t start, const std::vector<DailyRecord>& days) {
  // Record numbers count from 1 and the vector from 0, hence start - 1 here and in the copy. The
  // resize must come first because std::copy doesn't grow the vector, and the max keeps days
  // beyond the download. With 742 days and three downloaded ones, start 742 gives max(742, 741 +
  // 3) = 744 records, while start 740 gives max(742, 739 + 3) = 742.
  std::vector<DailyRecord> all = breadthDays();
  all.resize(std::max(all.size(), static_cast<std::size_t>(start - 1) + days.size()));
  std::copy(days.begin(), days.end(), all.begin() + (start - 1));
  return encodeRecords(all);
}

// One import that ends in a write. `start` is the 1-based record number that the first downloaded
// day must land on, and `keys` is the whole key script from the menu to W.
struct ImportCase {
  const char* name;
  const char* download;
  const char* keys;
  std::int64_t start;
  std::size_t records;  // in the file afterwards
};

class Imports : public ::testing::TestWithParam<ImportCase> {};

TEST_P(Imports, WriteTheDaysInDayOrderFromTheirRecord) {
  const KeyinRun run = runKeyin(GetParam().keys, {kDaily, download(GetParam().download)});
  // The daily file's bytes are optional, so this must hold before they are dereferenced below.
  ASSERT_TRUE(run.dailyAfter);
  EXPECT_EQ(*run.dailyAfter, expectedFile(GetParam().start, daysOf(GetParam().download)));
  // The size is checked against the literal count of the case as well, so a wrong `start` in
  // expectedFile can't hide a wrong length.
  EXPECT_EQ(run.dailyAfter->size(), GetParam().records * kRecordSize);
  // After a write the one switch goes to VADOZ.EXE; the runs that write nothing go to KEYIN.EXE
  // instead.
  EXPECT_EQ(run.result.switches(), std::vector<std::string>{"VADOZ.EXE"});
  // The exact listing also proves that the write leaves no further file behind in the directory.
  EXPECT_EQ(run.directoryAfter, (std::vector<std::string>{"BRX.NDX", "BRX.TXT"}));
}

// After F7, one x passes the header screen. A one-day download then stands at the W prompt, while
// a multi-day one takes another x for each page of up to ten days: three days need xx, twelve need
// xxx. A count of one in the multi-day format still has its page, hence xx there too. The w and
// the q show that lower case writes and that another key leaves the prompt waiting.
INSTANTIATE_TEST_SUITE_P(
    Auto, Imports,
    ::testing::Values(
        ImportCase{"one_day_appends", "one_day.TXT", "<F7>xW", 743, 743},
        ImportCase{"from_the_last_date_replaces_it_and_appends", "multi_day_from_last.TXT", "<F7>xxW", 742,
                   744},
        ImportCase{"a_holiday_start_goes_to_the_next_record", "multi_day_holiday.TXT", "<F7>xxW", 740, 742},
        ImportCase{"twelve_days_after_two_pages", "multi_day_twelve.TXT", "<F7>xxxW", 743, 754},
        ImportCase{"count_one_is_a_multi_day_download", "multi_day_count_one.TXT", "<F7>xxw", 743, 743},
        ImportCase{"other_keys_at_the_prompt_wait", "one_day.TXT", "<F7>xqW", 743, 743}),
    [](const ::testing::TestParamInfo<ImportCase>& param) { return std::string(param.param.name); });

TEST(AutoEntry, ARecordCountOfSevenDigitsEndsAtColumnEightyOfItsRow) {
  // The file is only needed for its length: a million records make the number on the header seven
  // digits long.
  const std::string million(std::size_t{1'000'000} * kRecordSize, '\0');
  const KeyinRun run = runKeyin("<F7>", {million, download("multi_day_twelve.TXT")});
  ASSERT_FALSE(run.screens.empty());
  const test::TraceScreen& header = run.screens.back();
  // Index 58 is column 59, and the text is 22 characters long, so it fills columns 59 to 80. With
  // the three digits of 742 it starts one column further right, as the next test shows.
  EXPECT_EQ(header.rowText(4).substr(58), "(Last rec# =  1000000)");
  EXPECT_EQ(header.rowText(5), " You will be adding data starting with    =  151112");
}

TEST(AutoEntry, HeaderScreenShowsTheDownloadBesideTheDailyFile) {
  const KeyinRun run = runKeyin("<F7>", {kDaily, download("multi_day_twelve.TXT")});
  ASSERT_FALSE(run.screens.empty());
  const test::TraceScreen& header = run.screens.back();
  EXPECT_EQ(header.rowText(1), " AUTOMATIC DATA ENTRY");
  // fg and bg take row and column from 1, while rowText is a string indexed from 0. The leading
  // blank puts the first visible character in column 2.
  EXPECT_EQ(header.fg(1, 2), 14);
  EXPECT_EQ(header.rowText(2), " (Latest download was for 12 day(s)   151112-151130)");
  EXPECT_EQ(header.fg(2, 2), 7);
  EXPECT_EQ(header.rowText(4).substr(0, 51), " Last date in the ZO201 program data file =  151111");
  EXPECT_EQ(header.rowText(4).substr(59), "(Last rec# =  742)");
  // 45 characters stand before the date on rows 4 and 5, so column 46 is its first digit. Column
  // 60 is the bracket that opens the record count, which has a colour of its own.
  EXPECT_EQ(header.fg(4, 46), 14);
  EXPECT_EQ(header.fg(4, 60), 7);
  EXPECT_EQ(header.rowText(5), " You will be adding data starting with    =  151112");
  EXPECT_EQ(header.fg(5, 46), 10);
  EXPECT_EQ(header.rowText(8), " Check the dates, then press a key to continue or ESC to Exit.");
  EXPECT_EQ(header.fg(8, 2), 14);
}

TEST(AutoEntry, OneDayReviewShowsTheRecordAndTheSevenValues) {
  const KeyinRun run = runKeyin("<F7>x", {kDaily, download("one_day.TXT")});
  ASSERT_FALSE(run.screens.empty());
  const test::TraceScreen& review = run.screens.back();
  EXPECT_EQ(review.rowText(2), " (Latest download was for 1 day(s)   151112)");
  EXPECT_EQ(review.rowText(9), " WORKING ...");
  EXPECT_EQ(review.fg(9, 2), 12);
  EXPECT_EQ(review.rowText(10), " YOU WILL ADD THE ABOVE DATA AS RECORD #  743");
  EXPECT_EQ(review.rowText(11), "  151112    1123    2019    3512.34    1204.21    2211.8    918.83");
  EXPECT_EQ(review.rowText(12), " REVIEW THE NUMBERS BEFORE WRITING TO THE FILE!");
  EXPECT_EQ(review.fg(12, 2), 12);
  // Sixteen blanks, PRESS and two more blanks put the W in column 24, the position whose colour is
  // checked next. Columns 1 and 80 lie outside the text, so those checks show that the bar's
  // colours span the whole row.
  EXPECT_EQ(review.rowText(25), "                PRESS  W  TO WRITE THE FILE OR  E  TO START OVER.");
  EXPECT_EQ(review.fg(25, 24), 4);
  EXPECT_EQ(review.fg(25, 1), 0);
  EXPECT_EQ(review.bg(25, 80), 7);
}

TEST(AutoEntry, TwelveDaysPageAsTenAndTwo) {
  const KeyinRun run = runKeyin("<F7>xxx", {kDaily, download("multi_day_twelve.TXT")});
  // The capital P and the full stop matter: the header's "press a key to continue or ESC" doesn't
  // match, so the first hit is page one.
  const std::size_t firstPage = run.indexShowing("Press a key to continue.");
  ASSERT_LT(firstPage, run.screens.size());
  const test::TraceScreen& page1 = run.screens[firstPage];
  EXPECT_EQ(page1.rowText(10), "                     CONVERTING DATA ...");
  EXPECT_EQ(page1.rowText(11), "YOU WILL ADD THE FOLLOWING DATA STARTING WITH RECORD #  743");
  EXPECT_EQ(page1.rowText(12), "#  743  151112  1331  1882   4116.10  1619.90  2428.10   926.63");
  EXPECT_EQ(page1.fg(12, 1), 7);
  // The record number and its blanks take eight characters, so column 9 is the first digit of the
  // date.
  EXPECT_EQ(page1.fg(12, 9), 14);
  // Ten days fill rows 12 to 21, so the last row holds record 743 + 9 = 752.
  EXPECT_EQ(page1.rowText(21).substr(0, 15), "#  752  151125 ");
  EXPECT_EQ(page1.rowText(22), "Press a key to continue.");
  EXPECT_EQ(page1.fg(22, 1), 14);
  EXPECT_EQ(page1.row(12).find_last_not_of(' '), 62u);  // a row is 63 characters

  // The search starts one screen later, or it would find page one again.
  const std::size_t secondPage = run.indexShowing("Press a key to continue.", firstPage + 1);
  ASSERT_LT(secondPage, run.screens.size());
  const test::TraceScreen& page2 = run.screens[secondPage];
  EXPECT_EQ(page2.rowText(12).substr(0, 15), "#  753  151127 ");
  EXPECT_EQ(page2.rowText(13).substr(0, 15), "#  754  151130 ");
  // Page two uses rows 12 and 13 only. The other eight must be blank, or days from page one would
  // still be on show.
  for (int row = 14; row <= 21; ++row) EXPECT_EQ(page2.rowText(row), "") << row;
  EXPECT_EQ(page2.rowText(22), "Press a key to continue.");

  // The question to write appears after the third x has left page two; until then the last screen
  // is a page.
  const test::TraceScreen& prompt = run.screens.back();
  EXPECT_EQ(prompt.rowText(23), " REVIEW THE NUMBERS BEFORE WRITING TO THE FILE!");
  EXPECT_EQ(prompt.rowText(25), "                PRESS  W  TO WRITE THE FILE OR  E  TO START OVER.");
}

// Ways out of the import that write nothing.
struct LeaveCase {
  const char* name;
  const char* keys;
};

class ImportLeaves : public ::testing::TestWithParam<LeaveCase> {};

// Comparing the optional with kDaily also fails if the file is gone. The switch to KEYIN.EXE is
// the fresh start that follows each of these exits.
TEST_P(ImportLeaves, StartOverWithTheDailyFileByteForByte) {
  const KeyinRun run = runKeyin(GetParam().keys, {kDaily, download("multi_day_from_last.TXT")});
  EXPECT_EQ(run.dailyAfter, kDaily);
  EXPECT_EQ(run.result.switches(), std::vector<std::string>{"KEYIN.EXE"});
}

INSTANTIATE_TEST_SUITE_P(Auto, ImportLeaves,
                         ::testing::Values(LeaveCase{"Esc_at_the_header", "<F7><Esc>"},
                                           LeaveCase{"E_at_the_prompt", "<F7>xxE"},
                                           LeaveCase{"e_at_the_prompt", "<F7>xxe"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& param) {
                           return std::string(param.param.name);
                         });

// A download or a daily file the import cannot take: the message names the file and the
// line, and the daily file stays as it was.
struct RefusalCase {
  const char* name;
  // std::nullopt means that the file doesn't exist, which differs from an empty string, a file of
  // no bytes. The missing and empty downloads get different messages.
  std::optional<std::string> daily;
  std::optional<std::string> download;
  // The last x answers the message, which is what leads to the switch to KEYIN.EXE.
  const char* keys;
  const char* place;   // first row of the message
  const char* reason;  // the start of its second row
};

class ImportRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImportRefusals, SayWhatIsWrongAndWriteNothing) {
  const RefusalCase& c = GetParam();
  const KeyinRun run = runKeyin(std::string(c.keys), {c.daily, c.download});
  // The run goes on past the message, so its screen is looked up by the sentence that every
  // refusal shows, not taken as the last one.
  const std::size_t shown = run.indexShowing("NOTHING HAS BEEN WRITTEN TO BRX.NDX.");
  ASSERT_LT(shown, run.screens.size());
  const test::TraceScreen& screen = run.screens[shown];
  const int row = screen.findRow(c.place);
  ASSERT_GT(row, 0) << c.place;
  EXPECT_EQ(screen.fg(row, 2), 12);
  // Index 1 is column 2: both rows of the message must start right after one blank, and the place
  // and reason need match only the beginning of their rows.
  EXPECT_EQ(screen.row(row).find(c.place), 1u);
  EXPECT_EQ(screen.row(row + 1).find(c.reason), 1u) << screen.rowText(row + 1);
  EXPECT_EQ(run.dailyAfter, c.daily);
  EXPECT_EQ(run.result.switches(), std::vector<std::string>{"KEYIN.EXE"});  // after the key
}

const std::string kThree = download("multi_day_from_last.TXT");
const std::string kOne = download("one_day.TXT");
// Only the header's dates change. 131101 is record 232: among 742 records the last 510 start at
// 742 - 510 + 1 = 233, so it is refused there, but a file of 510 records takes it.
const std::string kStartsEarly = withLine(kThree, 1, "    3,NYSE-A,131101-131105,1");

INSTANTIATE_TEST_SUITE_P(
    Auto, ImportRefusals,
    ::testing::Values(
        RefusalCase{"missing_download", kDaily, std::nullopt, "<F7>x", "BRX.TXT:", "THE FILE IS MISSING"},
        RefusalCase{"empty_download", kDaily, std::string(), "<F7>x", "BRX.TXT:", "THE FILE IS EMPTY."},
        RefusalCase{"fewer_lines_than_promised", kDaily, testing::withoutLines(kThree, 21, 24), "<F7>x",
                    "BRX.TXT LINE 20:", "THE DOWNLOAD ENDS HERE"},
        RefusalCase{"count_not_whole", kDaily, withLine(kThree, 1, "  2.5,NYSE-A,151111-151113,1"), "<F7>x",
                    "BRX.TXT LINE 1:", "THE DAY COUNT"},
        RefusalCase{"count_zero", kDaily, withLine(kThree, 1, "    0,NYSE-A,151111-151113,1"), "<F7>x",
                    "BRX.TXT LINE 1:", "THE DAY COUNT"},
        RefusalCase{"data_line_with_one_comma", kDaily, withLine(kThree, 15, "151112 0,10402"), "<F7>x",
                    "BRX.TXT LINE 15:", "A DATA LINE NEEDS TWO COMMAS"},
        RefusalCase{"seven_blocks", kDaily, kThree + "    3,EXTRA,151111-151113,7\r\n", "<F7>x",
                    "BRX.TXT LINE 25:", "A SEVENTH BLOCK"},
        RefusalCase{"one_day_of_22_items", kDaily, withLine(kOne, 7, "151112,0,918.83,0,1"), "<F7>x",
                    "BRX.TXT LINE 7:", "MORE THAN 21 ITEMS"},
        RefusalCase{"first_date_before_the_window", kDaily, kStartsEarly, "<F7>xx",
                    "BRX.TXT LINE 1: THE FIRST DATE 131101 LIES BEFORE 131104,",
                    "THE DATE OF RECORD 233 OF BRX.NDX, THE OLDEST OF THE LAST 510"},
        RefusalCase{"first_date_before_record_1_of_a_short_file", breadthFile(510),
                    withLine(kThree, 1, "    3,NYSE-A,121129-121203,1"), "<F7>xx",
                    "BRX.TXT LINE 1: THE FIRST DATE 121129 LIES BEFORE 121203,",
                    "THE DATE OF RECORD 1 OF BRX.NDX, ITS FIRST RECORD."}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// A file of 510 records or fewer is searched from record 1.
TEST(AutoEntry, ADownloadIsPlacedInADailyFileOf510RecordsOrFewer) {
  const KeyinRun run = runKeyin("<F7>xxW", {breadthFile(510), kStartsEarly});
  ASSERT_TRUE(run.dailyAfter);
  std::vector<DailyRecord> expected = breadthDays(510);
  // This checks the fixture, not KEYIN: if the real days change, the test stops here rather than
  // at a puzzling byte difference. The exact comparison holds because a float represents six-digit
  // whole numbers exactly.
  ASSERT_EQ(expected[231].date, 131101.0f);  // record 232
  const std::vector<DailyRecord> days = std::get<Download>(parseDownload(kStartsEarly)).records;
  // No resize is needed, since the days replace records well inside the 510 and the file keeps its
  // length.
  std::copy(days.begin(), days.end(), expected.begin() + 231);
  EXPECT_EQ(*run.dailyAfter, encodeRecords(expected));
  EXPECT_EQ(run.result.switches(), std::vector<std::string>{"VADOZ.EXE"});
}

TEST(AutoEntry, ADownloadThatIsADirectoryIsRefusedByName) {
  // The slash at the end of the name asks for a directory called BRX.TXT in place of the download,
  // as the bar in the next test asks for a pipe.
  const KeyinRun run = runKeyin("<F7>", {kDaily, std::nullopt}, {"BRX.TXT/"});
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back().rowText(3), " BRX.TXT:");
  EXPECT_EQ(run.screens.back().row(4).find("THE FILE CANNOT BE READ: "), 1u);
  EXPECT_TRUE(run.screens.back().contains("NOTHING HAS BEEN WRITTEN TO BRX.NDX."));
  EXPECT_EQ(run.dailyAfter, kDaily);
}

// A pipe nobody writes to is refused by name at once, never waited on.
TEST(AutoEntry, ADownloadThatIsAPipeIsRefusedByNameAtOnce) {
  const KeyinRun run = runKeyin("<F7>", {kDaily, std::nullopt}, {"BRX.TXT|"});
  // Opening a pipe for reading normally blocks until a writer opens it, so a KEYIN that waited
  // would show up as a timeout. That is checked before the screens.
  ASSERT_FALSE(run.result.timedOut);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back().rowText(3), " BRX.TXT:");
  EXPECT_EQ(run.screens.back().rowText(4), " THE FILE CANNOT BE READ: is a pipe (FIFO), not a file");
  EXPECT_TRUE(run.screens.back().contains("NOTHING HAS BEEN WRITTEN TO BRX.NDX."));
  EXPECT_EQ(run.dailyAfter, kDaily);
}

// The largest download KEYIN reads, of lines or items as short as they come, is refused in
// memory of a small multiple of its size: the lines and items are taken one at a time, never
// all held at once.
struct LargeDownload {
  const char* name;
  const char* header;
  const char* filler;  // repeated to 16 MB
  const char* reason;  // the start of the refusal
};

class LargeDownloads : public ::testing::TestWithParam<LargeDownload> {};

TEST_P(LargeDownloads, AreRefusedInASmallMultipleOfTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory is many times the program's";
#endif
  // 16,777,216 - 64 = 16,777,152 bytes. The loop below adds whole fillers while they fit, so the
  // text stays within this size and isn't refused for its length.
  constexpr std::size_t kSize = (std::size_t{16} << 20) - 64;  // within the 16 MB KEYIN reads
  const LargeDownload& c = GetParam();
  std::string text = c.header;
  const std::string filler = c.filler;
  while (text.size() + filler.size() <= kSize) text += filler;
  // The text is moved so that this test keeps no second copy of nearly 16 MB while KEYIN runs; the
  // test process's own size as it forks counts in the peak below.
  const KeyinRun run = runKeyin("<F7>", {kDaily, std::move(text)});
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back().row(4).find(c.reason), 1u) << run.screens.back().rowText(4);
  EXPECT_EQ(run.dailyAfter, kDaily);
  // The largest resident size of the programs this test started (KEYIN, and the test process
  // itself as it forked).
  rusage usage{};
  // For children, ru_maxrss is the size of the largest one waited for so far, not a sum over them.
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  // Linux reports ru_maxrss in kilobytes, hence the factor 1024.
  const auto peakBytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  EXPECT_LT(peakBytes, 2 * kSize) << "a peak of " << peakBytes / (1 << 20) << " MB";
}

// Each filler must get as far as the check that its case names. "1,,1" has the two commas a data
// line needs, so its lines pass as days until the seventh block; a filler with fewer commas would
// be refused earlier, for another reason.
INSTANTIATE_TEST_SUITE_P(
    Auto, LargeDownloads,
    ::testing::Values(
        LargeDownload{"one_day_of_empty_items", " 1,151112\r\n", ",", "MORE THAN 21 ITEMS"},
        LargeDownload{"one_day_of_one_item_lines", " 1,151112\r\n", "\n1", "MORE THAN 21 ITEMS"},
        // blank to the end: not a line of them counts
        LargeDownload{"multi_day_of_blank_lines", "    3,NYSE-A,151111-151113,1\r\n", "\n", "THE DOWNLOAD ENDS HERE"},
        LargeDownload{"multi_day_of_short_lines", "    3,NYSE-A,151111-151113,1\r\n", "1,,1\n",
                      "A SEVENTH BLOCK"}),
    [](const ::testing::TestParamInfo<LargeDownload>& param) { return std::string(param.param.name); });

TEST(AutoEntry, AMissingDailyFileIsStartedByTheImport) {
  const KeyinRun run = runKeyin("<F7>xxW", {std::nullopt, kThree});
  // The pointer is null when no screen shows the text, so it is checked before use.
  const test::TraceScreen* header = run.screenShowing("Check the dates");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->rowText(4).substr(0, 56), " The data file BRX.NDX is missing: the import starts it.");
  // With no earlier records the first downloaded day becomes record 1, and the file holds the
  // download's days and nothing before them.
  EXPECT_EQ(run.dailyAfter, encodeRecords(daysOf("multi_day_from_last.TXT")));
}

}  // namespace
}  // namespace zo::keyin
