// SETVALS run headless as the built program, on DEF1 and MEM1 of its own: the screens it
// shows, the files it leaves (byte for byte) and the programs it switches to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case_runner.h"
#include "file_bytes.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/shared/writer_lock.h"

namespace zo::setvals {
namespace {

namespace fs = std::filesystem;
using test::SessionResult;
using test::TraceScreen;

// DEF1 on one line (as the reader allows) so that any save shows; its values saved again.
constexpr const char* kDef1 = "45,9.25,2,18,12,.04,.7\r\n";
// The same seven values as kDef1, one to a line. As the bytes differ even when no value does, a
// run that should leave DEF1 alone is compared with kDef1 and a run that saves without an edit
// with this.
constexpr const char* kDef1Saved = "45\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n.7\r\n";
// A printer the screen does not offer, and carried items that must come out as they went in.
constexpr const char* kMem1 = "1250,-3,\"AB CD\",\"\",\"X\",\"9\"\r\n";

// `length` characters of a row from `column` (the screens here are plain ASCII).
std::string cells(const TraceScreen& screen, int row, int column, std::size_t length) {
  // Columns count from 1 as on the screen, so column 53 is index 52. The column must lie within
  // the row, or substr throws std::out_of_range. Blanks at the end of the row matter here: the 28
  // cells asked for from column 53 run to column 80.
  return screen.row(row).substr(static_cast<std::size_t>(column - 1), length);
}

// What one finished run left behind. A file that is absent after the run reads as "", the same as
// an empty one; tones and beeps count two separate kinds of trace event.
struct SetvalsRun {
  SessionResult result;
  std::string def1, mem1;
  int tones = 0, beeps = 0;
};

// Without `missing` (a settings file's name), both files are there.
SetvalsRun runSetvals(const std::string& keys, std::string_view missing = {},
                      const std::string& mem1 = kMem1) {
  // With `missing` left empty neither comparison below matches a name, so both files are written.
  // A name other than DEF1 or MEM1 would also leave both in place, and would switch off the check
  // for error events further down.
  test::ProgramCase programCase{.keys = keys};
  if (missing != "DEF1") programCase.files["DEF1"] = kDef1;
  if (missing != "MEM1") programCase.files["MEM1"] = mem1;
  const test::CaseRun caseRun = test::runProgramCase("setvals", programCase);
  // The file contents are taken after the program has ended, so they show what reached the disk
  // and not what was on the screen.
  SetvalsRun run{caseRun.result, caseRun.file("DEF1").value_or(""), caseRun.file("MEM1").value_or("")};
  run.tones = static_cast<int>(run.result.events("tone").size());
  run.beeps = static_cast<int>(run.result.events("beep").size());
  // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
  // that returns one. The calling test therefore goes on after a timeout, and the keys in the
  // message tell which run it was.
  EXPECT_FALSE(run.result.timedOut) << keys;
  // A run with a file taken away is meant to report an error, and its test looks at that event
  // itself. With both files there, an error event fails whichever test made the run.
  if (missing.empty()) {
    EXPECT_EQ(run.result.events("error").size(), 0u) << run.result.output;
  }
  return run;
}

// A save while another program changes the data directory: the platform's error report gives
// the refusal's one line whole over the two bottom rows, and DEF1 stays as it was.
TEST(SetvalsAgainstAnotherWriter, ASaveRefusedShowsTheWholeRefusalAndKeepsDef1) {
  test::TempDir dir{"zo-setvals"};
  test::writeFileBytes(dir / "DEF1", kDef1);
  test::writeFileBytes(dir / "MEM1", kMem1);
  // The lock is held by this test process and lasts until the end of the test body, so it covers
  // the whole session below. Letting it go before runSession would let the save through.
  const WriterLock other(dir / "BRX.NDX");
  test::SessionSetup setup;
  setup.program = "setvals";
  setup.workDir = dir.path();
  // Down selects PRICE AVERAGE, Space opens the entry, 31 is typed and taken with Enter, and Q
  // attempts the save that must be refused.
  setup.keys = "<Down><Space>31<Enter>Q";
  const SessionResult result = test::runSession(setup);
  EXPECT_EQ(result.exitStatus, 1) << result.output;
  // The pid named is that of the test itself, since it is the holder of the lock.
  const std::string message = "SETVALS: BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM (pid " +
                              std::to_string(::getpid()) + "). TRY AGAIN WHEN IT HAS FINISHED.";
  const TraceScreen last = result.lastScreen();
  // The message has 92 characters besides the pid, too many for one row of 80. It is broken at a
  // blank, and joining the two rows with one blank gives the line back.
  EXPECT_EQ(last.rowText(23) + " " + last.rowText(24), message);
  // The program's output must hold the message unbroken too, apart from how the screen divides it.
  EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  EXPECT_EQ(test::fileBytes(dir / "DEF1"), kDef1);
}

// The label rows in red on cyan: the highlighted one.
std::vector<int> highlightedRows(const TraceScreen& screen) {
  std::vector<int> rows;
  // Rows 11 to 17 carry the seven labels in the order of the values in DEF1. Column 2 is sampled
  // because column 1 is blank and the labels start after it.
  for (int row = 11; row <= 17; ++row) {
    if (screen.fg(row, 2) == 4 && screen.bg(row, 2) == 3) {
      rows.push_back(row);
    } else {
      // A row that is not highlighted must have the plain label colours, 11 on 1, so a
      // half-changed row fails instead of passing as unselected. Both colours are packed into one
      // number, here 11 * 16 + 1 = 177, so that one check covers the pair.
      EXPECT_EQ(screen.fg(row, 2) * 16 + screen.bg(row, 2), 11 * 16 + 1) << "row " << row;
    }
  }
  return rows;
}

// No key is sent, so this is the screen as first drawn. rowText gives a row without its trailing
// blanks, which is why blank rows compare equal to "" and the indents at the left still count.
TEST(SetvalsScreen, TheDefaultsScreenIsBuiltFromDef1InThreeColumns) {
  const SetvalsRun run = runSetvals("");
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(1), "   CHANGE DEFAULT VALUES PROGRAM  (201.02)");
  EXPECT_EQ(s.fg(1, 4), 11);
  EXPECT_EQ(s.bg(1, 4), 1);
  // Column 36 is the first digit within the brackets; the title before it has colour 11.
  EXPECT_EQ(s.fg(1, 36), 9) << "the version label";
  EXPECT_EQ(s.rowText(3), "       <F1> ..... HELP SCREEN             <F2> ..... RUN PROGRAM AGAIN");
  EXPECT_EQ(s.rowText(4), "       <F3> ..... SELECT PRINTER TYPE     <F10> ..... MAIN MENU");
  EXPECT_EQ(s.fg(3, 8), 11);
  EXPECT_EQ(s.rowText(7), " SELECT WITH UP AND DOWN ARROW KEYS THEN PRESS THE SPACE BAR TO CHANGE.");
  EXPECT_EQ(s.rowText(8), " TYPE THE NEW NUMBER AND PRESS ENTER.");
  EXPECT_EQ(s.rowText(10), "             SUGGESTED VALUES:    VALUES NOW:     CHANGED TO:");
  EXPECT_EQ(s.fg(7, 2), 14);
  EXPECT_EQ(s.fg(8, 2), 14);
  EXPECT_EQ(s.fg(10, 14), 14);
  // After the label come the suggested value and then the value now, the latter from kDef1: 45,
  // 9.25, 2 and so on. Fractions have no 0 before the point. The CHANGED TO column is still blank,
  // so the rows end with the value now.
  const char* const rows[] = {
      " PRICE AVERAGE              30            45", " OEX-DOW CONVERSION        8.5            9.25",
      " SHORT DTO AVERAGE           3            2",  " LONG AVERAGE               20            18",
      " SHORT AVERAGE              10            12", " QV ENVELOPE              .05             .04",
      " OB OS LINES                .6            .7",
  };
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(s.rowText(11 + k), rows[k]);
    // The value now starts at column 43 in each of the seven rows, whatever its length, so this
    // samples its first character.
    EXPECT_EQ(s.fg(11 + k, 43), 11);
  }
  // Nothing is selected until a key moves the highlight, which is why Space has no effect at this
  // point.
  EXPECT_EQ(highlightedRows(s), std::vector<int>{});
  EXPECT_EQ(s.rowText(19), " PRESS Q TO SAVE THE NUMBERS.");
  EXPECT_EQ(s.fg(19, 2), 14);
  for (const int empty : {2, 5, 6, 9, 18, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(s.rowText(empty), "") << empty;
  // The last cell of the screen: the blue background must reach the corner, not just the rows with
  // text.
  EXPECT_EQ(s.bg(25, 80), 1);
}

// One run of the defaults screen and the state it must end in. With changedRow at 0 the CHANGED TO
// column is not looked at, so a case without an edit can leave out the last three fields.
struct DefaultsCase {
  const char* name;
  const char* keys;
  const char* def1After;         // the bytes of DEF1 after the run
  std::vector<int> highlighted;  // label rows in red on cyan at the end
  int changedRow = 0;            // a row whose CHANGED TO column must show:
  const char* changedTo = "";    //   column 53 on, in red on white
  int tones = 0;
};

class SetvalsDefaults : public ::testing::TestWithParam<DefaultsCase> {};

// DEF1 and the last screen are checked apart, because an edit shows in the CHANGED TO column at
// once but reaches the file with Q.
TEST_P(SetvalsDefaults, KeysMoveTheHighlightEditAndSave) {
  const DefaultsCase& c = GetParam();
  const SetvalsRun run = runSetvals(c.keys);
  EXPECT_EQ(run.def1, c.def1After);
  EXPECT_EQ(run.tones, c.tones);
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(highlightedRows(s), c.highlighted);
  if (c.changedRow != 0) {
    // The length comes from the expected text, so its blanks count. "  150 " needs blanks in
    // columns 53 and 54, the digits in 55 to 57 and a blank in 58, and a longer number such as
    // 1500 would fail.
    EXPECT_EQ(cells(s, c.changedRow, 53, std::string(c.changedTo).size()), c.changedTo);
    EXPECT_EQ(s.fg(c.changedRow, 55), 4);
    EXPECT_EQ(s.bg(c.changedRow, 55), 15);
  }
  // None of these keys may leave the program, not even the Q that saves.
  EXPECT_TRUE(run.result.switches().empty());
}

// From the start Down goes to row 11 and Up to row 17, and the ends wrap. P pressed three times
// therefore stops at row 13, and one H at row 17. X sounds the tone and leaves no row highlighted.
// 200 for PRICE AVERAGE is brought down to 150 on the screen and in the file, while an empty line,
// 0 or letters bring back the value now. In the case with -5, three Downs reach row 13 and the
// fourth reaches row 14 for 20.5.
const DefaultsCase kDefaultsCases[] = {
    {"down_from_the_start_selects_price_average", "<Down>", kDef1, {11}},
    {"up_from_the_start_selects_ob_os_lines", "<Up>", kDef1, {17}},
    {"down_on_the_last_row_wraps_to_the_first", "<Up><Down>", kDef1, {11}},
    {"up_on_the_first_row_wraps_to_the_last", "<Down><Up>", kDef1, {17}},
    {"h_typed_moves_up", "H", kDef1, {17}},
    {"p_typed_moves_down", "PPP", kDef1, {13}},
    {"x_gives_the_tone_and_changes_nothing", "<Down>X", kDef1, {}, 0, "", 1},
    {"space_before_a_row_is_selected_is_ignored", "<Space>", kDef1, {}},
    {"price_average_200_shows_and_saves_150",
     "<Down><Space>200<Enter>Q",
     "150\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n.7\r\n",
     {11},
     11,
     "  150 "},
    {"an_empty_line_keeps_the_value_now", "<Down><Space><Enter>", kDef1, {11}, 11, "  45 "},
    {"zero_keeps_the_value_now", "<Down><Down><Space>0<Enter>", kDef1, {12}, 12, "  9.25 "},
    {"text_keeps_the_value_now", "<Up><Space>abc<Enter>", kDef1, {17}, 17, "  .7 "},
    {"q_without_edits_saves_the_values_now", "Q", kDef1Saved, {}},
    {"lower_case_q_saves_too", "<Down>q", kDef1Saved, {11}},
    {"negative_values_and_fractions_are_saved_as_typed",
     "<Down><Down><Down><Space>-5<Enter><Down><Space>20.5<Enter>Q",
     "45\r\n9.25\r\n-5\r\n20.5\r\n12\r\n.04\r\n.7\r\n",
     {14},
     14,
     "  20.5 "},
    {"typed_but_not_saved_leaves_def1",
     "<Down><Space>77<Enter><Down><Space>1<Enter>",
     kDef1,
     {12},
     12,
     "  1 "},
};
// gtest builds the test names from the name field, so names must be unique within the table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SetvalsDefaults, ::testing::ValuesIn(kDefaultsCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A typed number DEF1 cannot hold in single precision is refused on row 20 with the beep and
// asked again at the same place; the next number typed is taken and the message goes.
struct UnstorableCase {
  // `keys` stops short of the Enter, so that the test can send the number alone in one run and go
  // on typing after it in another.
  const char* name;
  const char* keys;  // selects a row and types the number
  int row;
  const char* message;
  const char* def1After;  // after 31 is typed in its place and Q
};

class SetvalsUnstorable : public ::testing::TestWithParam<UnstorableCase> {};

// Two runs of the same entry: the first stops at the refusal to look at the screen, the second
// types 31 after it and saves.
TEST_P(SetvalsUnstorable, IsRefusedAndAskedAgain) {
  const UnstorableCase& c = GetParam();
  const SetvalsRun refused = runSetvals(std::string(c.keys) + "<Enter>");
  const TraceScreen s = refused.result.lastScreen();
  EXPECT_EQ(s.rowText(20), std::string(" ") + c.message);
  EXPECT_EQ(s.fg(20, 2), 12);
  // From column 53, 28 cells reach the right edge at column 80, so no part of the refused number
  // may remain.
  EXPECT_EQ(cells(s, c.row, 53, 28), std::string(28, ' ')) << "the typed number cleared";
  // The cursor waits in the row being edited at column 55, where the first digit of an entry goes;
  // the row need not be selected again.
  EXPECT_EQ(s.cursorRow, c.row);
  EXPECT_EQ(s.cursorColumn, 55);
  EXPECT_EQ(refused.beeps, 1);
  // The refusal itself writes nothing: DEF1 still has its one-line form.
  EXPECT_EQ(refused.def1, kDef1);

  const SetvalsRun again = runSetvals(std::string(c.keys) + "<Enter>31<Enter>Q");
  // The 31 lands in the refused row's place and the other six values come out unchanged, which
  // shows that the second entry went to the same row.
  EXPECT_EQ(again.def1, c.def1After);
  EXPECT_EQ(again.result.lastScreen().rowText(20), "");
}

// Single precision ends near 3.4e38, so 1e39 and -2e40 overflow. Its smallest value above 0 is
// about 1.4e-45, so 1e-46 would round to 0. The size test looks at the magnitude, whatever the
// sign. For PRICE AVERAGE, 1e39 is refused and not brought down to 150 as 200 is.
const UnstorableCase kUnstorableCases[] = {
    {"an_overflow_for_price_average", "<Down><Space>1e39", 11,
     "PRICE AVERAGE IS TOO LARGE TO STORE! TYPE ANOTHER NUMBER.",
     "31\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n.7\r\n"},
    {"a_value_that_would_become_0_for_price_average", "<Down><Space>1e-46", 11,
     "PRICE AVERAGE IS TOO CLOSE TO 0 TO STORE! TYPE ANOTHER NUMBER.",
     "31\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n.7\r\n"},
    {"a_negative_overflow_for_ob_os_lines", "<Up><Space>-2e40", 17,
     "OB OS LINES IS TOO LARGE TO STORE! TYPE ANOTHER NUMBER.",
     "45\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n31\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetvalsUnstorable, ::testing::ValuesIn(kUnstorableCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole set is shown after Q, the edited 31 beside the six values that were not touched, and
// DEF1 must hold the same numbers.
TEST(SetvalsSave, ShowsTheNumbersAndWaitsForAFunctionKey) {
  const SetvalsRun run = runSetvals("<Down><Space>31<Enter>Q");
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(21), "THE NUMBERS ARE NOW:");
  EXPECT_EQ(s.rowText(22), " 31    9.25    2    18    12    .04    .7");
  EXPECT_EQ(s.fg(22, 2), 11);
  EXPECT_EQ(s.rowText(23), "MAKE A SELECTION AND PRESS THE F KEY.");
  EXPECT_EQ(s.fg(23, 1), 14);
  EXPECT_EQ(s.rowText(24), "<F1> HELP SCREEN     <F2> TO RUN PROGRAM AGAIN     <F10> EXIT TO MENU");
  EXPECT_EQ(s.fg(24, 1), 12);
  EXPECT_EQ(run.def1, "31\r\n9.25\r\n2\r\n18\r\n12\r\n.04\r\n.7\r\n");
}

TEST(SetvalsSave, AnOrdinaryKeyAfterSavingAsksForAFunctionKeyWithTheTone) {
  // Q saves, then x and y are two ordinary keys, one tone for each.
  const SetvalsRun run = runSetvals("Qxy");
  EXPECT_EQ(run.tones, 2);
  const TraceScreen s = run.result.lastScreen();
  // The screen is cleared; the message and the two lines after it scroll up to rows 22 to 24.
  EXPECT_EQ(s.rowText(22), "Press a designated F key");
  EXPECT_EQ(s.fg(22, 1), 13);
  EXPECT_EQ(s.rowText(23), "MAKE A SELECTION AND PRESS THE F KEY.");
  EXPECT_EQ(s.fg(23, 1), 14);
  EXPECT_EQ(s.rowText(24), "<F1> HELP SCREEN     <F2> TO RUN PROGRAM AGAIN     <F10> EXIT TO MENU");
  EXPECT_EQ(s.fg(24, 1), 12);
  // Two keys were pressed but the message stands on the screen once, so the second clears away
  // what the first had written.
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(s.rowText(row), "") << row;
  EXPECT_EQ(run.def1, kDef1Saved);
}

// One way out of the program. `switches` lists the programs switched to, in order; the defaults of
// the last two fields suit a run that saves nothing and never opens the help.
struct SwitchCase {
  const char* name;
  const char* keys;
  std::vector<std::string> switches;
  const char* def1After = kDef1;
  bool helpShown = false;
};

class SetvalsFunctionKeys : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SetvalsFunctionKeys, LeaveTheScreenAtAnyStep) {
  const SwitchCase& c = GetParam();
  const SetvalsRun run = runSetvals(c.keys);
  EXPECT_EQ(run.result.switches(), c.switches) << run.result.output;
  // At a printer question a key that is no answer beeps. The key after F1 or F10 must be used up
  // by the function key, so it may not beep even when it is an x.
  EXPECT_EQ(run.beeps, 0) << "the key after a function key at a printer question is no answer";
  EXPECT_EQ(run.def1, c.def1After);
  EXPECT_EQ(run.mem1, kMem1);
  // The help may have been left again by the end of the run, so the screens of the whole run are
  // searched. It is known by its title in row 2 together with the red on grey of the header in row
  // 1.
  bool help = false;
  for (const TraceScreen& screen : run.result.screens())
    help =
        help || (screen.rowText(2) == "    CHANGE DEFAULTS" && screen.fg(1, 1) == 4 && screen.bg(1, 1) == 7);
  EXPECT_EQ(help, c.helpShown);
}

// Running again is a switch by the program to its own name; the main menu is a switch to the other
// one.
const std::vector<std::string> kRestart{"SETVALS.EXE"};
const std::vector<std::string> kMenu{"VADOZ.EXE"};

// A function key pressed in the middle of an entry acts after Enter, and the 77 typed with it is
// not saved. At a printer question it acts after one more key: Enter follows F1 in one case and x
// follows F10 in the other. Only the cases with Q expect kDef1Saved, so leaving the program never
// saves by itself.
const SwitchCase kSwitchCases[] = {
    {"f2_runs_again", "<F2>", kRestart},
    {"f10_goes_to_the_main_menu", "<Down><F10>", kMenu},
    {"esc_before_q_discards_the_typed_values", "<Down><Space>77<Enter><Esc>", kRestart},
    {"a_function_key_while_typing_acts_after_enter", "<Down><Space>77<F10><Enter>", kMenu},
    {"f1_shows_help_and_its_esc_restarts", "<F1><End><Esc>", kRestart, kDef1, true},
    {"f10_inside_the_help_goes_to_the_main_menu", "<F1><F10>", kMenu, kDef1, true},
    {"f10_after_saving", "Qx<F10>", kMenu, kDef1Saved},
    {"f1_after_saving", "Q<F1><Esc>", kRestart, kDef1Saved, true},
    {"f1_then_enter_at_a_printer_question_opens_help", "<F3>L<F1><Enter><Esc>", kRestart, kDef1, true},
    {"f10_then_a_key_at_a_printer_question", "<F3><F10>x", kMenu},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetvalsFunctionKeys, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole of row 11 is compared, so it must end at 45: the 77 typed before Esc may not be left
// in the CHANGED TO column.
TEST(SetvalsRestart, EscRestartsWithTheValuesOfDef1) {
  const SetvalsRun run = runSetvals("<Down><Space>77<Enter><Esc>");
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(11), " PRICE AVERAGE              30            45");
  EXPECT_EQ(highlightedRows(s), std::vector<int>{});
}

// kMem1 holds X and 9, neither of which can be chosen here, so the screen must show what the file
// holds without checking it against the choices.
TEST(SetvalsPrinter, TheScreenShowsTheSettingsAsMem1HoldsThem) {
  const SetvalsRun run = runSetvals("<F3>");
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(1), " SELECTING A PRINTER TYPE");
  EXPECT_EQ(s.fg(1, 2), 11);
  EXPECT_EQ(s.rowText(2), " <F1+Enter> = Help screen     <F10+Enter> = Main menu");
  EXPECT_EQ(s.fg(2, 2), 7);
  EXPECT_EQ(s.rowText(3), " The current settings are: Printer = X         Port = 9");
  // The X stands in column 38. Its neighbours keep colour 11, so the value's own colour 14 covers
  // that single cell; the port's 9 is in column 55.
  EXPECT_EQ(s.fg(3, 37), 11);
  EXPECT_EQ(s.fg(3, 38), 14);
  EXPECT_EQ(s.fg(3, 39), 11);
  EXPECT_EQ(s.fg(3, 55), 14);
  EXPECT_EQ(s.rowText(6), "     Select a printer (or a compatible type).");
  EXPECT_EQ(s.rowText(8), "     #1. Dot-Matrix  Epson Emulation             (E)");
  EXPECT_EQ(s.rowText(9), "     #2. LaserJet    Hewlett Packard Emulation   (L)");
  EXPECT_EQ(s.rowText(11), "     To select type  E  or  L.");
  EXPECT_EQ(s.fg(11, 6), 11);
  for (const int empty : {4, 5, 7, 10, 12, 13, 14, 15}) EXPECT_EQ(s.rowText(empty), "") << empty;
  EXPECT_EQ(s.bg(25, 80), 1);
  // The program waits for a single key here, not for a line ended with Enter.
  EXPECT_EQ(s.wait, "onekey");
}

// A damaged MEM1 whose printer items run long: shown cut, so that they do not run over the
// screen and scroll its title away.
TEST(SetvalsPrinter, LongSettingsAreShownCutAndTheScreenKeepsItsRows) {
  // 3000 characters are more than the 2000 cells of the screen. An item is cut to 10 characters
  // and "...", which brings row 3 to 79 characters with both items cut, so it still fits in one
  // row.
  const std::string mem1 =
      "1250,-3,\"AB CD\",\"\",\"" + std::string(3000, 'L') + "\",\"" + std::string(30, '9') + "\"\r\n";
  const SetvalsRun run = runSetvals("<F3>", {}, mem1);
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(1), " SELECTING A PRINTER TYPE");
  EXPECT_EQ(s.rowText(3), " The current settings are: Printer = LLLLLLLLLL...         Port = 9999999999...");
  EXPECT_EQ(s.fg(3, 38), 14);
  EXPECT_EQ(s.rowText(6), "     Select a printer (or a compatible type).");
  EXPECT_EQ(s.rowText(11), "     To select type  E  or  L.");
  EXPECT_EQ(s.rowText(4), "");
  // The cut is for the screen alone; the file keeps the long items byte for byte.
  EXPECT_EQ(run.mem1, mem1);
}

// One run of the printer questions. backAtDefaults tells whether the run ends on the defaults
// screen again, as it does after Y, or is still on the printer screen.
struct PrinterCase {
  const char* name;
  const char* keys;
  const char* mem1After;
  int beeps = 0;
  bool backAtDefaults = false;
  const char* def1After = kDef1;
};

class SetvalsPrinterKeys : public ::testing::TestWithParam<PrinterCase> {};

// MEM1 is compared as a whole, so the four items before the printer must keep their form, quotes
// and the empty string included.
TEST_P(SetvalsPrinterKeys, AnswersAreSingleKeysAndOnlyYWrites) {
  const PrinterCase& c = GetParam();
  const SetvalsRun run = runSetvals(c.keys);
  EXPECT_EQ(run.mem1, c.mem1After);
  EXPECT_EQ(run.beeps, c.beeps);
  EXPECT_EQ(run.def1, c.def1After);
  // The title row is turned into a yes or no first, so the same line can also demand that the
  // defaults screen is not there.
  EXPECT_EQ(run.result.lastScreen().rowText(1) == "   CHANGE DEFAULT VALUES PROGRAM  (201.02)",
            c.backAtDefaults);
  EXPECT_TRUE(run.result.switches().empty());
}

// Answers may be typed in lower case, yet e is stored as E. In the case with 4 beeps, x fails at
// the printer, 3 and Up at the port and ? at the confirmation, and each question stays until a
// valid key comes. When F3 is pressed at a question, the x after it is used up without a beep, and
// the L given before is forgotten.
const PrinterCase kPrinterCases[] = {
    {"e_gives_e_and_y_confirms", "<F3>e1y", "1250,-3,\"AB CD\",\"\",\"E\",\"1\"\r\n", 0, true},
    {"l_and_2_confirmed", "<F3>L2Y", "1250,-3,\"AB CD\",\"\",\"L\",\"2\"\r\n", 0, true},
    {"other_keys_beep_at_every_question", "<F3>xL3<Up>2?Y", "1250,-3,\"AB CD\",\"\",\"L\",\"2\"\r\n", 4,
     true},
    {"n_starts_over_and_writes_nothing", "<F3>L2N", kMem1},
    {"after_n_the_new_choice_is_written", "<F3>L2NE2Y", "1250,-3,\"AB CD\",\"\",\"E\",\"2\"\r\n", 0, true},
    {"f3_after_saving_the_defaults", "<Down>qx<F3>", kMem1, 0, false, kDef1Saved},
    {"f3_at_a_question_starts_the_printer_screen_again", "<F3>L<F3>xE1Y",
     "1250,-3,\"AB CD\",\"\",\"E\",\"1\"\r\n", 0, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetvalsPrinterKeys, ::testing::ValuesIn(kPrinterCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The screen before the last is the one on which N was pressed, with the answers still on it; the
// last is the printer screen started over.
TEST(SetvalsPrinter, NAfterLAnd2ShowsTheFilesSettingsAgain) {
  const SetvalsRun run = runSetvals("<F3>L2N");
  const std::vector<TraceScreen> screens = run.result.screens();
  // Stops the test here if there are fewer than two screens, as size() - 2 is unsigned and would
  // wrap to a huge index.
  ASSERT_GE(screens.size(), 2u);
  const TraceScreen& asked = screens[screens.size() - 2];
  EXPECT_EQ(asked.rowText(13), "     You selected L");
  EXPECT_EQ(asked.fg(13, 6), 14);
  EXPECT_EQ(asked.rowText(15), "     Which Printer Port are you using?  LPT: 1  or  LPT: 2  (Type 1 or 2)");
  EXPECT_EQ(asked.rowText(17), "     Your Printer Port is 2");
  EXPECT_EQ(asked.fg(17, 6), 14);
  EXPECT_EQ(asked.rowText(19), "     Check your selections, press Y to confirm or press N to try again.");
  EXPECT_EQ(asked.fg(19, 6), 11);
  const TraceScreen again = run.result.lastScreen();
  EXPECT_EQ(again.rowText(3), " The current settings are: Printer = X         Port = 9");
  // The rows of the earlier answers must be blank again, not just written over by the next ones.
  for (const int empty : {13, 15, 17, 19}) EXPECT_EQ(again.rowText(empty), "") << empty;
}

// The 99 is typed but Q is not pressed before F3. Confirming the printer writes MEM1 and builds
// the defaults from the file, so the edit is lost although the program never ended.
TEST(SetvalsPrinter, AfterYTheDefaultsScreenIsBuiltAfreshFromDef1) {
  const SetvalsRun run = runSetvals("<Down><Space>99<Enter><F3>L1Y");
  const TraceScreen s = run.result.lastScreen();
  EXPECT_EQ(s.rowText(11), " PRICE AVERAGE              30            45");
  EXPECT_EQ(highlightedRows(s), std::vector<int>{});
  EXPECT_EQ(run.def1, kDef1) << "the typed value is dropped";
  EXPECT_EQ(run.mem1, "1250,-3,\"AB CD\",\"\",\"L\",\"1\"\r\n");
}

// DEF1 is needed for the first screen, so no key is sent in its case. MEM1's case presses F3 to
// reach the printer screen, which shows its items.
TEST(SetvalsFiles, AMissingSettingsFileIsReportedByNameAndTheProgramEnds) {
  const std::pair<const char*, const char*> cases[] = {{"", "DEF1"}, {"<F3>", "MEM1"}};
  for (const auto& [keys, missing] : cases) {
    const SetvalsRun run = runSetvals(keys, missing);
    EXPECT_EQ(run.result.exitStatus, 1) << missing;
    const std::vector<test::TraceEvent> errors = run.result.events("error");
    // An ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u) << missing;
    EXPECT_NE(errors[0].detail.find(missing), std::string::npos) << errors[0].detail;
    // "" here means that the file is still absent, or empty: the program may not write one with
    // values of its own.
    EXPECT_EQ(std::string_view(missing) == "DEF1" ? run.def1 : run.mem1, "") << "nothing is made up";
  }
}

}  // namespace
}  // namespace zo::setvals
