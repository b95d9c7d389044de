// The manual entry of a day, run headless over a daily file of the real data: the bytes of
// the file after every way through the screens.
#include <gtest/gtest.h>

#include "keyin_fixtures.h"
#include "keyin_session.h"

namespace zo::keyin {
namespace {

using testing::breadthDays;
using testing::breadthFile;
using testing::KeyinRun;
using testing::runKeyin;

// Baseline for the tests here: each run starts from a copy of these bytes unless a case supplies
// its own file, and results are compared against them. The count of 742 is built into the key
// scripts and expected texts below (743 is the next record, 744 is refused), so a fixture of
// another length would break them together.
const std::string kDaily = breadthFile();  // 742 days, the last 151111
// The same day in three forms: the record, the line as typed, and the line as the second check
// prints it. A change to one must be made in all three. The date follows the fixture's last day,
// 151111.
const DailyRecord kDay{151112, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f};
constexpr const char* kLine = "151112,1393,736,329.12,208.24,80.23,396.89";
constexpr const char* kLineShown = "  151112   1393   736   329.12   208.24   80.23   396.89";
// The upper bound is the record count plus one, 742 + 1 = 743, because a day may replace an
// existing record or extend the file by exactly one.
constexpr const char* kRefusal = "PLEASE TYPE A WHOLE NUMBER FROM 1 TO 743, OR 0 TO START OVER.";

// Builds the expected file. Numbers count from 1, so record 743 starts after 742 whole records,
// which is the end of the fixture, and the string grows by one record. Record 742 ends exactly at
// the old size, so nothing grows and its bytes are replaced. The bytes come in by value, which
// keeps kDaily itself unchanged.
std::string withRecord(std::string bytes, std::int64_t number, const DailyRecord& record) {
  const RecordBytes encoded = encodeRecord(record);
  const auto offset = static_cast<std::size_t>((number - 1) * kRecordSize);
  if (bytes.size() < offset + encoded.size()) bytes.resize(offset + encoded.size());
  std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

struct WriteCase {
  const char* name;
  const char* keys;
  // Counted from 1, as on the screen.
  std::int64_t record;
  DailyRecord written;
};

class ManualWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ManualWrites, PutTheTypedDayAtTheTypedRecord) {
  const KeyinRun run = runKeyin(GetParam().keys, {kDaily, {}});
  // The file's bytes are optional, so this stops the test before the next line dereferences an
  // absent file.
  ASSERT_TRUE(run.dailyAfter);
  // Comparing the whole file, not just the one record, also catches a neighbouring record that was
  // touched or stray bytes at the end.
  EXPECT_EQ(*run.dailyAfter, withRecord(kDaily, GetParam().record, GetParam().written));
  EXPECT_NE(run.screenShowing("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU."), nullptr);
}

// What "1,393" turns into when the comma separates: 1 becomes ADV, 393 becomes DEC, and every
// later value moves one item along, so 80.23 lands in OEX. The line still has seven values, which
// is why it is accepted.
constexpr DailyRecord kOneComma{151112, 1, 393, 736, 329.12f, 208.24f, 80.23f};

// Each script opens the entry with F8, gives a record number and a line, answers the first check
// with Y and writes with W. Runs of separators count as one: in "736,, 329.12" no empty item
// arises between the two values. After N the line is typed straight away, but after E the old text
// is still in the field, so Ctrl+Y has to clear it first. In the last case x and q are ignored
// while a check waits for its own keys. Case names become part of the test names, so they keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Manual, ManualWrites,
    ::testing::Values(
        WriteCase{"commas", "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW", 743, kDay},
        WriteCase{"blanks", "<F8>743<Enter>151112 1393 736 329.12 208.24 80.23 396.89<Enter>YW", 743, kDay},
        WriteCase{"tabs",
                  "<F8>743<Enter>151112<Tab>1393<Tab>736<Tab>329.12<Tab>208.24<Tab>80.23<Tab>396.89<Enter>YW",
                  743, kDay},
        WriteCase{"commas_and_blanks",
                  "<F8>743<Enter> 151112, 1393 ,736,, 329.12  208.24,80.23 396.89<Enter>yw", 743, kDay},
        WriteCase{
            "quotes",
            "<F8>743<Enter>\"151112\",\"1393\",\"736\",\"329.12\",\"208.24\",\"80.23\",\"396.89\"<Enter>YW",
            743, kDay},
        WriteCase{"a_comma_is_no_thousands_separator",
                  "<F8>743<Enter>151112,1,393,736,329.12,208.24,80.23<Enter>YW", 743, kOneComma},
        WriteCase{"record_n_replaces", "<F8>742<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW",
                  742, kDay},
        WriteCase{"an_early_record_replaces",
                  "<F8>1<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW", 1, kDay},
        WriteCase{"typed_over_after_N",
                  "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.88<Enter>N"
                  "151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW",
                  743, kDay},
        WriteCase{"corrected_after_E",
                  "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.88<Enter>YE<Ctrl+Y>"
                  "151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW",
                  743, kDay},
        WriteCase{"refused_number_asked_again",
                  "<F8>744<Enter>743<Enter>151112 1393 736 329.12 208.24 80.23 396.89<Enter>YW", 743, kDay},
        WriteCase{"other_keys_wait", "<F8>743<Enter>151112 1393 736 329.12 208.24 80.23 396.89<Enter>xYqW",
                  743, kDay}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

TEST(ManualEntry, ShowsTheRecordNumberScreenAndTheSecondCheckAsWritten) {
  // The keys stop after Y, so the last screen is the second check, still waiting for W or E.
  const KeyinRun run =
      runKeyin("<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>Y", {kDaily, {}});
  ASSERT_FALSE(run.screens.empty());
  // Rows and columns count from 1, and column 1 of a text row is blank: the W of row 21 is at
  // column 9.
  const test::TraceScreen& check = run.screens.back();
  EXPECT_EQ(check.rowText(3), " LAST RECORD NUMBER IN THE FILE IS  742     ITS DATE IS  151111");
  EXPECT_EQ(check.rowText(5), " NEXT RECORD NUMBER SHOULD BE  743");
  EXPECT_EQ(check.rowText(7), " ENTER TODAY'S RECORD NUMBER  (THEN PRESS ENTER)");
  EXPECT_EQ(check.fg(7, 2), 14);
  EXPECT_EQ(check.fg(7, 30), 11);
  EXPECT_EQ(check.rowText(10), " YOU ARE USING  743  AS THE RECORD NUMBER.");
  EXPECT_EQ(check.fg(10, 16), 15);
  EXPECT_EQ(check.rowText(12), " ENTER TODAY'S 7 DATA ITEMS WITH COMMAS, THEN CHECK ENTRY AND PRESS ENTER.");
  EXPECT_EQ(check.fg(12, 41), 14);
  EXPECT_EQ(check.rowText(13), " DATE, ADV, DEC, VOL, UP VOL, DOWN VOL, OEX");
  // The first check's question stood on this row and must be gone once it is answered.
  EXPECT_EQ(check.rowText(17), "");
  EXPECT_EQ(check.rowText(19), " THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD  743");
  EXPECT_EQ(check.rowText(20), "  151112   1393   736   329.12   208.24   80.23   396.89");
  EXPECT_EQ(check.rowText(21), " PRESS  W  TO WRITE THE FILE;  OR  E  TO EDIT THE NUMBERS FIRST.");
  EXPECT_EQ(check.fg(21, 9), 14);
  // The bottom row depends on the step: here F1 leads to the start, while the record number
  // screen, checked at the end of this test, offers help and starting over instead.
  EXPECT_EQ(check.rowText(25), "  <F1+Enter=Exit to Start>");
  EXPECT_EQ(check.fg(25, 1), 0);
  // Column 80 is the last one, so the bar's background has to reach the full width.
  EXPECT_EQ(check.bg(25, 80), 7);
  EXPECT_EQ(check.cursorRow, 21);
  // The prompt on row 21 ends at column 64, so the cursor waits after one blank.
  EXPECT_EQ(check.cursorColumn, 66);

  // The last screen no longer shows the first check, so it is looked up by its text among the
  // earlier screens.
  const test::TraceScreen* firstCheck = run.screenShowing("CHECK THE NUMBERS, ARE THEY OK (Y/N)?");
  ASSERT_NE(firstCheck, nullptr);
  EXPECT_EQ(firstCheck->fg(17, 2), 4);
  EXPECT_EQ(firstCheck->bg(17, 2), 7);
  EXPECT_EQ(firstCheck->cursorColumn, 40);
  EXPECT_EQ(firstCheck->cursorFirstLine, 3);
  EXPECT_EQ(firstCheck->cursorLastLine, 5);
  const test::TraceScreen* numberScreen = run.screenShowing("NEXT RECORD NUMBER SHOULD BE");
  ASSERT_NE(numberScreen, nullptr);
  EXPECT_EQ(numberScreen->rowText(25), "  <F1+Enter=Exit to Help>  <Zero+Enter=Start over>");
}

TEST(ManualEntry, CShowsTheNewLastRecordAndMGoesToTheMenu) {
  // The x after W must be ignored: only C or M leaves the "file updated" message. C comes back to
  // a record number screen that counts the day just written, so 742 and 743 become 743 and 744.
  const KeyinRun run =
      runKeyin("<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YWxC", {kDaily, {}});
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back().rowText(3), " LAST RECORD NUMBER IN THE FILE IS  743     ITS DATE IS  151112");
  EXPECT_EQ(run.screens.back().rowText(5), " NEXT RECORD NUMBER SHOULD BE  744");
  const KeyinRun toMenu =
      runKeyin("<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YWm", {kDaily, {}});
  // Comparing the whole list also proves that the program switched just once.
  EXPECT_EQ(toMenu.result.switches(), std::vector<std::string>{"VADOZ.EXE"});
  // An optional without a value is unequal to any string, so a vanished file fails here without a
  // separate check.
  EXPECT_EQ(toMenu.dailyAfter, withRecord(kDaily, 743, kDay));
}

// The second line fills DATE to DOWN VOL and leaves OEX out. The item keeps 396.89 from the day
// entered before in the same run, and the second check shows it as the seventh value. The script
// ends there, before W.
TEST(ManualEntry, SixValuesAfterADayOfSevenReuseTheSeventh) {
  const KeyinRun run = runKeyin(
      "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YWC744<Enter>151113 1500 600 300 200 "
      "90<Enter>Y",
      {kDaily, {}});
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back().rowText(20), "  151113   1500   600   300   200   90   396.89");
}

TEST(ManualEntry, EightValuesSayTooManyAndGiveTheLineBackForEditingUnchanged) {
  const std::string line = "151112 1393 736 329.12 208.24 80.23 396.89 5";
  // The count is judged only after Y at the first check. The final x is the key press that
  // dismisses the message and brings the line back.
  const KeyinRun run = runKeyin("<F8>743<Enter>" + line + "<Enter>Yx", {kDaily, {}});
  const std::size_t message = run.indexShowing("TOO MANY NUMBERS! PRESS A KEY TO START AGAIN.");
  ASSERT_LT(message + 1, run.screens.size());
  EXPECT_EQ(run.screens[message].rowText(23), " TOO MANY NUMBERS! PRESS A KEY TO START AGAIN.");
  EXPECT_EQ(run.screens[message].fg(23, 2), 14);
  const test::TraceScreen& editing = run.screens.back();
  EXPECT_EQ(editing.rowText(15), " " + line);
  EXPECT_EQ(editing.fg(15, 2), 14);
  EXPECT_EQ(editing.bg(15, 2), 6);
  EXPECT_EQ(editing.bg(15, 61), 6);  // the whole field of 60
  // The cursor is at the first character of the field, not behind the text given back.
  EXPECT_EQ(editing.cursorColumn, 2);
  EXPECT_EQ(run.dailyAfter, kDaily);
}

// A value single precision cannot hold: refused with the line's own message before the
// second check, the line given back for editing, and the day written once it is typed anew.
struct UnstorableCase {
  const char* name;
  const char* line;
  // Begins with the name of the item at fault, so each case also proves which value was blamed.
  const char* message;
};

class ManualUnstorableValues : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(ManualUnstorableValues, AreRefusedAndTheLineIsEditedAgain) {
  const UnstorableCase& c = GetParam();
  // The x dismisses the message, Ctrl+Y clears the line that was given back, and a good line then
  // goes through both checks. Without Ctrl+Y the refused text would still be in the field.
  const KeyinRun run =
      runKeyin(std::string("<F8>743<Enter>") + c.line + "<Enter>Yx<Ctrl+Y>" + kLine + "<Enter>YW", {kDaily, {}});
  const std::size_t refused = run.indexShowing(c.message);
  ASSERT_LT(refused, run.screens.size());
  EXPECT_EQ(run.screens[refused].rowText(23), std::string(" ") + c.message);
  EXPECT_EQ(run.screens[refused].fg(23, 2), 14);
  const test::TraceScreen* check = run.screenShowing("THE FOLLOWING VALUES WILL ADDED");
  ASSERT_NE(check, nullptr);
  // Had the refused line reached the second check, its own values would show up here.
  EXPECT_EQ(check->rowText(20), kLineShown) << "the second check comes only for the line typed anew";
  EXPECT_EQ(run.dailyAfter, withRecord(kDaily, 743, kDay));
}

// Single precision ends near 3.4E38, so 1E39 is too large although a double holds it, and the sign
// makes no difference. 1E-46 is less than half the smallest single value, about 1.4E-45, and would
// round to 0. 1D999 exceeds even a double, whose limit is about 1.8E308.
INSTANTIATE_TEST_SUITE_P(
    Manual, ManualUnstorableValues,
    ::testing::Values(
        UnstorableCase{"volume_beyond_the_largest", "151112,1393,736,1E39,208.24,80.23,396.89",
                       "VOL IS TOO LARGE TO STORE! PRESS A KEY TO START AGAIN."},
        UnstorableCase{"negative_date_beyond_the_largest", "-1E39,1393,736,329.12,208.24,80.23,396.89",
                       "DATE IS TOO LARGE TO STORE! PRESS A KEY TO START AGAIN."},
        UnstorableCase{"index_that_would_be_0", "151112,1393,736,329.12,208.24,80.23,1E-46",
                       "OEX IS TOO CLOSE TO 0 TO STORE! PRESS A KEY TO START AGAIN."},
        UnstorableCase{"down_volume_beyond_a_double", "151112,1393,736,329.12,208.24,1D999,396.89",
                       "DOWN VOL IS TOO LARGE TO STORE! PRESS A KEY TO START AGAIN."}),
    [](const ::testing::TestParamInfo<UnstorableCase>& param) { return std::string(param.param.name); });

// Ways through the screens that write nothing; each ends where the case says.
struct NoWriteCase {
  const char* name;
  const char* keys;
  const char* shows;       // on the last screen
  const char* switchesTo;  // "" for none
};

class ManualWritesNothing : public ::testing::TestWithParam<NoWriteCase> {};

TEST_P(ManualWritesNothing, LeavesTheDailyFileByteForByte) {
  const KeyinRun run = runKeyin(GetParam().keys, {kDaily, {}});
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.dailyAfter, kDaily);
  // Row 11 is where a refused record number is reported, so a failure prints what the program said
  // instead.
  EXPECT_TRUE(run.screens.back().contains(GetParam().shows)) << run.screens.back().rowText(11);
  const std::vector<std::string> switches = run.result.switches();
  // The conditional yields a std::string, so the texts are compared, not the pointers.
  EXPECT_EQ(switches.empty() ? "" : switches.back(), GetParam().switchesTo);
}


// Zero at the second check starts the program again, seen as a switch to KEYIN.EXE and its opening
// menu. The refused numbers stay on the number screen without a switch: 744 would leave a gap
// after record 742, and 742.5 lies between two records.
INSTANTIATE_TEST_SUITE_P(
    Manual, ManualWritesNothing,
    ::testing::Values(NoWriteCase{"E_at_the_second_check",
                                  "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YE",
                                  "ENTER TODAY'S 7 DATA ITEMS", ""},
                      NoWriteCase{"zero_at_the_second_check",
                                  "<F8>743<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>Y0",
                                  "<F8>  ... Manual Data Entry", "KEYIN.EXE"},
                      NoWriteCase{"beyond_n_plus_1", "<F8>744<Enter>", kRefusal, ""},
                      NoWriteCase{"far_beyond", "<F8>99999999<Enter>", kRefusal, ""},
                      NoWriteCase{"negative", "<F8>-3<Enter>", kRefusal, ""},
                      NoWriteCase{"not_whole", "<F8>742.5<Enter>", kRefusal, ""},
                      NoWriteCase{"huge", "<F8>1E+39<Enter>", kRefusal, ""},
                      // not the 0 that starts over, though single precision would make it 0
                      NoWriteCase{"rounds_to_zero", "<F8>1E-46<Enter>", kRefusal, ""}),
    [](const ::testing::TestParamInfo<NoWriteCase>& param) { return std::string(param.param.name); });

// Row 9 holds the typed number and row 11 the refusal. A refusal empties row 9 and beeps once; the
// accepted 743 then fills row 9 again and clears row 11.
TEST(ManualEntry, ARefusedRecordNumberIsClearedBeepsAndIsAskedAgain) {
  const KeyinRun run = runKeyin("<F8>12.5<Enter>743<Enter>", {kDaily, {}});
  const std::size_t refused = run.indexShowing(kRefusal);
  ASSERT_LT(refused, run.screens.size());
  EXPECT_EQ(run.screens[refused].rowText(9), "");
  EXPECT_EQ(run.screens[refused].fg(11, 2), 12);
  EXPECT_EQ(run.result.events("beep").size(), 1u);
  const test::TraceScreen& next = run.screens.back();
  EXPECT_EQ(next.rowText(9), " 743");
  EXPECT_EQ(next.rowText(10), " YOU ARE USING  743  AS THE RECORD NUMBER.");
  EXPECT_EQ(next.rowText(11), "");
}

TEST(ManualEntry, ALineLongerThanSixtyCharactersIsClearedAndTypedAgain) {
  // The line has 42 characters, and 18 commas bring it to exactly 60, the longest accepted.
  // Trailing commas add no values, so this line still writes kDay at the end of the test.
  const std::string justRight = std::string(kLine) + std::string(18, ',');
  ASSERT_EQ(justRight.size(), 60u);
  // One character too many, 61, and a far longer line of 83. Both are refused on Enter, before the
  // first check.
  for (const std::string& tooLong : {justRight + "1", std::string(kLine) + std::string(40, ' ') + "1"}) {
    const KeyinRun refusedOnly = runKeyin("<F8>743<Enter>" + tooLong + "<Enter>", {kDaily, {}});
    ASSERT_FALSE(refusedOnly.screens.empty());
    EXPECT_TRUE(refusedOnly.screens.back().contains("MORE THAN 60 CHARACTERS! PLEASE TYPE IT AGAIN."));
    EXPECT_EQ(refusedOnly.dailyAfter, kDaily);
  }
  const std::string wraps = std::string(kLine) + std::string(40, ' ') + "1";  // past column 80
  const KeyinRun run = runKeyin("<F8>743<Enter>" + wraps + "<Enter>" + justRight + "<Enter>YW", {kDaily, {}});
  const std::size_t refused = run.indexShowing("MORE THAN 60 CHARACTERS!");
  ASSERT_LT(refused, run.screens.size());
  EXPECT_EQ(run.screens[refused].rowText(15), "");
  // The field starts at column 2, so 83 characters run on into row 16. Clearing row 15 alone would
  // leave the tail behind.
  EXPECT_EQ(run.screens[refused].rowText(16), "");
  EXPECT_EQ(run.result.events("beep").size(), 1u);
  EXPECT_EQ(run.dailyAfter, withRecord(kDaily, 743, kDay));
}

struct NewFileCase {
  const char* name;
  // No value means that there is no file at all; an empty string is a file of zero bytes.
  std::optional<std::string> daily;
  const char* says;
};

class ManualNewFile : public ::testing::TestWithParam<NewFileCase> {};

TEST_P(ManualNewFile, SaysSoAndStartsTheFileAtRecordOne) {
  // With no records the only valid number is 0 + 1 = 1, so the 2 is refused with a range "FROM 1
  // TO 1" before 1 is accepted.
  const KeyinRun run =
      runKeyin(std::string("<F8>2<Enter>1<Enter>") + kLine + "<Enter>YW", {GetParam().daily, {}});
  const test::TraceScreen* first = run.screenShowing("NEXT RECORD NUMBER SHOULD BE  1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rowText(3), std::string(" ") + GetParam().says);
  EXPECT_EQ(first->rowText(4), " THE DAY YOU ENTER NOW STARTS IT AS RECORD 1.");
  EXPECT_NE(run.screenShowing("PLEASE TYPE A WHOLE NUMBER FROM 1 TO 1, OR 0 TO START OVER."), nullptr);
  // The new file must hold this one record and nothing else, whether it was missing or empty
  // before.
  EXPECT_EQ(run.dailyAfter, encodeRecords(std::vector<DailyRecord>{kDay}));
}

INSTANTIATE_TEST_SUITE_P(
    Manual, ManualNewFile,
    ::testing::Values(NewFileCase{"missing", std::nullopt, "THE DAILY FILE BRX.NDX IS MISSING."},
                      NewFileCase{"empty", std::string(), "THE DAILY FILE BRX.NDX IS EMPTY."}),
    [](const ::testing::TestParamInfo<NewFileCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zo::keyin
