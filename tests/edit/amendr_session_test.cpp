// AMENDR end to end: the built program runs headless on a small daily file, with the key
// script of each case, and the case checks the screens, the events and the daily file after.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_runner.h"
#include "test_name.h"
#include "zo/shared/daily_file.h"

namespace zo::amendr {
namespace {

namespace fs = std::filesystem;
using test::SessionResult;
using test::TraceScreen;
using Switches = std::vector<std::string>;

// The expected texts depend on this count: the record choice names 5 as the last record with date
// 960105, and the case with the wrong numbers types 6 as the first number past the end. Record 3
// must exist, since the editing cases work on it.
constexpr int kRecords = 5;

// Record 3 holds two values whose seven-digit text reads back as another number.
DailyRecord recordOf(int n) {
  // As text, 1234.5678f becomes 1234.568 and 12345679.0f becomes 1.234568E+07, which reads back as
  // 12345680. A program that stored what it reads from its own line would therefore change the
  // bytes of this record, and the file comparisons would show it.
  if (n == 3) return {960103, 2125, 987, 1234.5678f, 208.24f, 12345679.0f, 396.89f};
  const auto v = static_cast<float>(n);
  // The values differ from record to record and from field to field, so a record written to the
  // wrong place shows. Record 5 is 960105, 1005, 505, 305, 205, 105, 405.
  return {960100 + v, 1000 + v, 500 + v, 300 + v, 200 + v, 100 + v, 400 + v};
}

// The starting file and the expected file both come from this encoder, so the cases compare whole
// files byte for byte but do not test the encoding itself.
std::string fileOf(const std::vector<DailyRecord>& records) { return encodeRecords(records); }

// A count of 0 gives no records and so the contents of an empty file, which is a different case
// from a missing one.
std::vector<DailyRecord> originalRecords(int count = kRecords) {
  std::vector<DailyRecord> records;
  for (int n = 1; n <= count; ++n) records.push_back(recordOf(n));
  return records;
}

// The file after record 3's advancing issues became 2126, nothing else changed.
std::string fileWithRecord3Adv2126() {
  std::vector<DailyRecord> records = originalRecords();
  // Index 2 is record 3, as records are numbered from 1. Its other six values keep their original
  // bits, although the cases that retype the line enter only the rounded 1234.568 and
  // 1.234568E+07: a value typed as it was shown has to leave the stored one alone.
  records[2].adv = 2126;
  return fileOf(records);
}

using AmendrRun = test::CaseRun;

// BRX.NDX afterwards ("" when missing).
std::string dailyFile(const AmendrRun& run) { return run.file("BRX.NDX").value_or(""); }

// One row of the table below: runCase uses the keys and the record count to run the program, and
// the test then hands the finished run to the check.
struct Case {
  const char* name;
  std::string keys;
  std::function<void(const AmendrRun&)> check;
  // Three states: a count above 0 writes that many records, 0 writes an empty file, and nothing
  // leaves the file out. Rows that give no value get the five records that expectUnchanged
  // compares with.
  std::optional<int> records = kRecords;  // nothing: no BRX.NDX
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be described by the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

AmendrRun runCase(const Case& c) {
  test::ProgramCase run{.keys = c.keys};
  // This tests whether a count is present, not whether it is above 0, so a count of 0 still
  // creates an empty BRX.NDX.
  if (c.records) run.files["BRX.NDX"] = fileOf(originalRecords(*c.records));
  return test::runProgramCase("amendr", run);
}

// How many times the program waited with row `row` reading exactly `text`.
int waitsWithRow(const SessionResult& result, int row, const std::string& text, const std::string& wait) {
  // Both the kind of wait and the whole row must match. The kind tells the prompts apart: "line"
  // is the typed record number, "onekey" the Y/N question and "key" the line editor.
  int count = 0;
  for (const TraceScreen& screen : result.screens())
    count += screen.wait == wait && screen.rowText(row) == text;
  return count;
}

// Valid only for cases that start with the default five records. Comparing inside EXPECT_TRUE
// keeps the binary contents out of the failure message.
void expectUnchanged(const AmendrRun& run) { EXPECT_TRUE(dailyFile(run) == fileOf(originalRecords())); }

// A corrected line typed over a blanked field (Ctrl+Y), then Y, W and M.
std::string retyped(const std::string& line) { return "<Space>3<Enter>N<Ctrl+Y>" + line + "<Enter>YWM"; }

const char* const kUpdated = "FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.";

const Case kCases[] = {
    {"start_screen_waits_for_the_space_bar_without_a_sound", "x<F5><Space>",
     [](const AmendrRun& run) {
       const TraceScreen first = run.result.screens().front();
       EXPECT_EQ(first.rowText(1), "");
       EXPECT_EQ(first.rowText(2), "  DATA FILE EDIT PROGRAM (201.01)");
       // Columns count from 1: column 3 is the D of DATA and column 26 the opening parenthesis, so
       // the title and the number after it are checked as two colours.
       EXPECT_EQ(first.fg(2, 3), 11);
       EXPECT_EQ(first.fg(2, 26), 9);
       EXPECT_EQ(first.rowText(4), "      <F1>  ........ HELP SCREEN");
       EXPECT_EQ(first.rowText(5), "      <F10> ........ MAIN MENU");
       EXPECT_EQ(first.rowText(7), "      PRESS THE SPACE BAR FOR THE EDIT PROGRAM.");
       // The script pressed x and F5 before the space bar, so the empty lists show that keys this
       // screen does not take make no sound.
       EXPECT_TRUE(run.result.events("tone").empty());
       EXPECT_TRUE(run.result.events("beep").empty());
       const TraceScreen& s = run.last;  // the record choice
       EXPECT_EQ(s.wait, "line");
       EXPECT_EQ(s.rowText(1), " EDIT PROGRAM");
       EXPECT_EQ(s.rowText(2), " LAST RECORD NUMBER IS  5   ITS DATE IS  960105");
       EXPECT_EQ(s.rowText(3), " WHICH RECORD NUMBER DO WANT TO EDIT?");
       EXPECT_EQ(s.row(25),
                 "     <F10 then ENTER> to EXIT TO MAIN MENU    |    <F1 then ENTER> for HELP     ");
       EXPECT_EQ(s.fg(25, 1), 4);
       EXPECT_EQ(s.bg(25, 80), 7);
       EXPECT_EQ(s.cursorRow, 3);
       // The prompt ends in column 37 and two blanks follow, so the number is typed from column
       // 40.
       EXPECT_EQ(s.cursorColumn, 40);
     }},
    {"y_then_w_rewrites_the_record_bit_for_bit", "<Space>3<Enter>YWM",
     [](const AmendrRun& run) {
       const std::optional<TraceScreen> shown = run.result.firstScreenShowing("AS IT IS NOW:");
       ASSERT_TRUE(shown);
       EXPECT_EQ(shown->rowText(5), " RECORD NUMBER   3   AS IT IS NOW:");
       EXPECT_EQ(shown->fg(5, 17), 14);
       // The line itself begins with a blank and is shown from column 2, hence the two blanks
       // here.
       EXPECT_EQ(shown->rowText(6), "  960103, 2125, 987, 1234.568, 208.24, 1.234568E+07, 396.89");
       EXPECT_EQ(shown->rowText(7), "         (PRESS ENTER WHEN EDIT IS CORRECT)");
       EXPECT_EQ(shown->rowText(9), " CHECK THE NUMBERS, ARE THEY OK (Y/N)?");
       EXPECT_EQ(shown->fg(9, 2), 4);
       EXPECT_EQ(shown->bg(9, 2), 7);
       const std::optional<TraceScreen> values = run.result.firstScreenShowing("TO WRITE THE FILE;");
       ASSERT_TRUE(values);
       EXPECT_EQ(values->rowText(9), "");  // the question was erased
       EXPECT_EQ(values->rowText(19), " THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD  3");
       EXPECT_EQ(values->rowText(20),
                 "  960103     2125     987     1234.568     208.24     1.234568E+07     396.89");
       EXPECT_EQ(values->rowText(21), " PRESS  W  TO WRITE THE FILE;  OR  E  TO EDIT THE NUMBERS FIRST.");
       EXPECT_EQ(values->fg(21, 8), 14);
       EXPECT_EQ(values->cursorRow, 21);
       EXPECT_EQ(values->cursorColumn, 66);
       const std::optional<TraceScreen> written = run.result.firstScreenShowing(kUpdated);
       ASSERT_TRUE(written);
       // The message is 57 characters long and starts in column 8, index 7 of the row; the length
       // has to follow the text of kUpdated.
       EXPECT_EQ(written->row(22).substr(7, 57), kUpdated);
       EXPECT_EQ(written->fg(22, 8), 14);
       expectUnchanged(run);
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
     }},
    {"one_value_edited_in_place_keeps_the_others_bits",
     "<Space>3<Enter>N<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>"
     "<Del>6<Enter>YWM",
     [](const AmendrRun& run) {
       // The cursor starts in column 2, on the line's leading blank. Twelve moves to the right
       // bring it to column 14, the 5 of 2125, which is deleted and replaced by 6.
       EXPECT_TRUE(dailyFile(run) == fileWithRecord3Adv2126());
       const std::optional<TraceScreen> editing = run.result.firstScreenShowing(" 960103, 2126,");
       ASSERT_TRUE(editing);
       EXPECT_EQ(editing->fg(6, 2), 14);
       EXPECT_EQ(editing->bg(6, 2), 6);
     }},
    {"blanks_between_items", retyped("960103 2126 987 1234.568 208.24 1.234568E+07 396.89"),
     [](const AmendrRun& run) { EXPECT_TRUE(dailyFile(run) == fileWithRecord3Adv2126()); }},
    {"commas_and_blanks_between_items", retyped("960103 , 2126,,987, 1234.568 ,208.24,1.234568E+07 ,396.89"),
     [](const AmendrRun& run) { EXPECT_TRUE(dailyFile(run) == fileWithRecord3Adv2126()); }},
    {"quoted_items", retyped("\"960103\",\"2126\",987,\"1234.568\",208.24,\"1.234568E+07\",396.89"),
     [](const AmendrRun& run) { EXPECT_TRUE(dailyFile(run) == fileWithRecord3Adv2126()); }},
    {"numbers_that_are_no_record_bring_the_choice_back",
     "<Space>0<Enter>abc<Enter>6<Enter>2.5<Enter>-1<Enter><Enter>3<Enter>",
     [](const AmendrRun& run) {
       // The empty prompt before each of the seven lines typed.
       EXPECT_EQ(waitsWithRow(run.result, 3, " WHICH RECORD NUMBER DO WANT TO EDIT?", "line"), 7);
       // Of 0, abc, 6, 2.5, -1, an empty line and 3, only the last names a record of the file.
       EXPECT_EQ(run.last.rowText(5), " RECORD NUMBER   3   AS IT IS NOW:");
       EXPECT_EQ(run.last.rowText(3), " WHICH RECORD NUMBER DO WANT TO EDIT?  3");
     }},
    {"e_edits_again_from_the_line_as_last_edited", "<Space>3<Enter>N<Del><Enter>YE",
     [](const AmendrRun& run) {
       EXPECT_EQ(run.last.wait, "key");
       // The Del took away the leading blank, so one blank is left where a line made afresh from
       // the record would show two.
       EXPECT_EQ(run.last.rowText(6), " 960103, 2125, 987, 1234.568, 208.24, 1.234568E+07, 396.89");
       EXPECT_EQ(run.last.cursorRow, 6);
       EXPECT_EQ(run.last.cursorColumn, 2);
       expectUnchanged(run);
     }},
    {"f10_at_the_write_question_acts_after_the_next_key_and_writes_nothing",
     "<Space>3<Enter>N<Ctrl+Y>1,2,3,4,5,6,7<Enter>Y<F10>W",
     [](const AmendrRun& run) {
       // The seven numbers typed make a complete line, so a W that still took effect would have
       // changed record 3.
       expectUnchanged(run);
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
       EXPECT_FALSE(run.result.anyScreenShows(kUpdated));
     }},
    {"f10_while_the_number_is_typed_acts_after_enter", "<Space>3<F10><Enter>",
     [](const AmendrRun& run) {
       // F10 is held until Enter ends the input and then wins over the number: record 3 is valid
       // but is not shown.
       EXPECT_FALSE(run.result.anyScreenShows("AS IT IS NOW:"));
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
     }},
    {"f10_in_the_line_editor_acts_at_once", "<Space>3<Enter>N<F10>",
     [](const AmendrRun& run) {
       expectUnchanged(run);
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
     }},
    {"f1_at_the_start_shows_the_help_then_starts_afresh", "<F1><PgDn><Esc>",
     [](const AmendrRun& run) {
       const std::optional<TraceScreen> help = run.result.firstScreenShowing("EDIT  DATA  FILE");
       ASSERT_TRUE(help);
       EXPECT_EQ(help->rowText(2), "     EDIT  DATA  FILE");
       EXPECT_TRUE(run.result.anyScreenShows("END"));
       EXPECT_EQ(run.result.switches(), Switches{"AMENDR.EXE"});
     }},
    {"f1_at_the_check_question_acts_after_the_next_key", "<Space>3<Enter><F1>x<Esc>",
     [](const AmendrRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("EDIT  DATA  FILE"));
       EXPECT_EQ(run.result.switches(), Switches{"AMENDR.EXE"});
     }},
    {"a_line_of_fewer_than_seven_values_is_refused_and_edited_again", "<Space>3<Enter>N<Ctrl+Y>1,2,3<Enter>Y",
     [](const AmendrRun& run) {
       EXPECT_EQ(run.last.wait, "key");  // the line editor again
       EXPECT_EQ(run.last.rowText(19),
                 " THE LINE HOLDS 3 OF THE 7 VALUES: PLEASE CORRECT IT, THEN PRESS ENTER.");
       EXPECT_EQ(run.last.fg(19, 2), 12);
       EXPECT_EQ(run.result.events("beep").size(), 1u);
       EXPECT_EQ(run.last.cursorRow, 6);
       expectUnchanged(run);
     }},
    // A value the file cannot hold in single precision: refused with the line's message and
    // the line editor again, never offered for writing.
    {"an_overflow_is_refused_and_edited_again",
     "<Space>3<Enter>N<Ctrl+Y>960103,2126,987,1234.568,208.24,1e39,396.89<Enter>Y",
     [](const AmendrRun& run) {
       EXPECT_EQ(run.last.wait, "key");
       // The largest single-precision number is about 3.4e38, so 1e39, the sixth item, does not
       // fit.
       EXPECT_EQ(run.last.rowText(19),
                 " VALUE 6 IS TOO LARGE TO STORE: PLEASE CORRECT IT, THEN PRESS ENTER.");
       EXPECT_EQ(run.last.fg(19, 2), 12);
       EXPECT_EQ(run.result.events("beep").size(), 1u);
       EXPECT_EQ(run.last.cursorRow, 6);
       EXPECT_FALSE(run.result.anyScreenShows("TO WRITE THE FILE;"));
       expectUnchanged(run);
     }},
    {"a_value_that_would_be_stored_as_0_is_refused_and_edited_again",
     "<Space>3<Enter>N<Ctrl+Y>960103,1e-46,987,1234.568,208.24,1.234568E+07,396.89<Enter>Y",
     [](const AmendrRun& run) {
       EXPECT_EQ(run.last.wait, "key");
       // The smallest single-precision number above 0 is about 1.4e-45, so 1e-46 would round to 0
       // and the value typed would be lost without a word.
       EXPECT_EQ(run.last.rowText(19),
                 " VALUE 2 IS TOO CLOSE TO 0 TO STORE: PLEASE CORRECT IT, THEN PRESS ENTER.");
       EXPECT_FALSE(run.result.anyScreenShows("TO WRITE THE FILE;"));
       expectUnchanged(run);
     }},
    {"corrected_after_the_refusal_the_line_is_written",
     "<Space>3<Enter>N<Ctrl+Y>960103,2126,987,1234.568,-1e40,1.234568E+07,396.89<Enter>Y"
     "<Ctrl+Y>960103,2126,987,1234.568,208.24,1.234568E+07,396.89<Enter>YWM",
     [](const AmendrRun& run) {
       // The limit holds for the size of a value whatever its sign: -1e40 is refused too.
       EXPECT_TRUE(run.result.anyScreenShows("VALUE 5 IS TOO LARGE TO STORE"));
       EXPECT_TRUE(dailyFile(run) == fileWithRecord3Adv2126());
       EXPECT_TRUE(run.result.anyScreenShows(kUpdated));
     }},
    {"wrong_keys_ask_again_beep_and_sound_the_tone", "<Space>3<Enter>xYxWxc",
     [](const AmendrRun& run) {
       // The question waits twice, once for the x and once for the Y. The script's other two x
       // keys come at the later prompts, where one beep and one tone are expected in all.
       EXPECT_EQ(waitsWithRow(run.result, 9, " CHECK THE NUMBERS, ARE THEY OK (Y/N)?", "onekey"), 2);
       EXPECT_EQ(run.result.events("beep").size(), 1u);
       ASSERT_EQ(run.result.events("tone").size(), 1u);
       EXPECT_EQ(run.result.events("tone")[0].detail, "999 1");
       EXPECT_EQ(run.result.switches(), Switches{"AMENDR.EXE"});  // c, in lower case
       EXPECT_TRUE(run.last.contains("PRESS THE SPACE BAR FOR THE EDIT PROGRAM."));
     }},
    {"an_empty_daily_file_leads_to_the_menu", "<Space>x",
     [](const AmendrRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("THERE ARE NO RECORDS IN BRX.NDX TO EDIT."));
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
       EXPECT_EQ(dailyFile(run), "");
     },
     0},
    {"a_missing_daily_file_leads_to_the_menu", "<Space>x",
     [](const AmendrRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("THERE ARE NO RECORDS IN BRX.NDX TO EDIT."));
       EXPECT_EQ(run.result.switches(), Switches{"VADOZ.EXE"});
     },
     std::nullopt},
};

// Holds nothing but the parameter: each case runs the program anew, so no case depends on another.
class AmendrSessions : public ::testing::TestWithParam<Case> {};

TEST_P(AmendrSessions, Runs) {
  const AmendrRun run = runCase(GetParam());
  // The checks take the first and last screens as those of a finished session, so a run that was
  // cut off stops here.
  ASSERT_FALSE(run.result.timedOut);
  GetParam().check(run);
}

// GoogleTest accepts only unique names made of letters, digits and underscores here, which binds
// the name of each new row.
INSTANTIATE_TEST_SUITE_P(Cases, AmendrSessions, ::testing::ValuesIn(kCases), test::nameBy(&Case::name));

}  // namespace
}  // namespace zo::amendr
