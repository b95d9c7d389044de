// KEYIN's start screen and the lifetimes of its function keys, run headless.
#include <gtest/gtest.h>

#include "keyin_fixtures.h"
#include "keyin_session.h"

namespace zo::keyin {
namespace {

using testing::breadthFile;
using testing::download;
using testing::KeyinRun;
using testing::runKeyin;

// Shared by the tests below, which compare the daily file after a run with this copy.
const testing::KeyinFiles kFiles{breadthFile(), download("multi_day_from_last.TXT")};

// Expects two screens: the one drawn at the start and the one drawn again after x. The second must
// equal the first in its rows, and x must not cause a switch.
TEST(KeyinStart, ShowsItsTitleAndKeysAndAnOrdinaryKeyDrawsItAgain) {
  const KeyinRun run = runKeyin("x", kFiles);
  ASSERT_EQ(run.screens.size(), 2u);
  const test::TraceScreen& screen = run.screens[0];
  EXPECT_EQ(screen.rowText(1), " DATA ENTRY PROGRAM (201.01)");
  EXPECT_EQ(screen.fg(1, 2), 11);
  EXPECT_EQ(screen.fg(1, 21), 9);
  EXPECT_EQ(screen.rowText(3), "       <F1>  ... MANUAL ENTRY HELP    <F2> ... CIS DATA ENTRY HELP");
  EXPECT_EQ(screen.fg(3, 8), 14);
  EXPECT_EQ(screen.rowText(5), "       <F7>  ... CompuServe Auto Data Entry");
  EXPECT_EQ(screen.rowText(6), "       <F8>  ... Manual Data Entry");
  EXPECT_EQ(screen.rowText(7), "       <F10> ... Main Menu");
  EXPECT_EQ(screen.fg(7, 8), 11);
  EXPECT_EQ(screen.bg(25, 80), 1);
  EXPECT_EQ(run.screens[1].rows, screen.rows);
  EXPECT_TRUE(run.result.switches().empty());
  EXPECT_EQ(run.result.exitStatus, 40);
}

// One sequence of keys and where it ends, judged by the last screen and the last switch.
struct KeyCase {
  const char* name;
  const char* keys;
  const char* shows;       // on the last screen
  const char* switchesTo;  // the last switch, "" for none
};

class KeyinKeys : public ::testing::TestWithParam<KeyCase> {};

// None of the sequences completes a write, so the daily file is compared after each of them, also
// after those that get as far as the second check.
TEST_P(KeyinKeys, ActAsTheirTableSays) {
  const KeyinRun run = runKeyin(GetParam().keys, kFiles);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_TRUE(run.screens.back().contains(GetParam().shows)) << run.screens.back().rowText(2);
  const std::vector<std::string> switches = run.result.switches();
  EXPECT_EQ(switches.empty() ? "" : switches.back(), GetParam().switchesTo);
  EXPECT_EQ(run.dailyAfter, kFiles.daily);
}

// The daily file has 742 records, so the number offered is 743.
constexpr const char* kManualScreen = "NEXT RECORD NUMBER SHOULD BE  743";
constexpr const char* kHeaderScreen = "Check the dates, then press a key to continue or ESC to Exit.";
constexpr const char* kManualHelp = "MANUAL DATA ENTRY HELP";
constexpr const char* kAutoHelp = "CIS DATA ENTRY HELP";
// This line is on the start screen only as long as KEYIN has started over, so the restart cases
// look for it together with a switch to KEYIN.EXE.
constexpr const char* kStartScreen = "<F8>  ... Manual Data Entry";

// Manual entry turns F10 off at each of its steps, so those cases press it and must still be on
// the same step without a switch; the import turns it on again, even when entered from manual
// entry. While a line is being typed, F1 and F7 take effect only after Enter: 74, F1 and 3 stay on
// the number screen until Enter opens the help. The help opens once in a run: a second help key
// restarts KEYIN instead, also after F8 has left the viewer. Text such as abc counts as zero and
// starts over.
INSTANTIATE_TEST_SUITE_P(
    Keyin, KeyinKeys,
    ::testing::Values(
        KeyCase{"F8_manual_entry", "<F8>", kManualScreen, ""},
        KeyCase{"F5_acts_as_F8", "<F5>", kManualScreen, ""}, KeyCase{"F7_import", "<F7>", kHeaderScreen, ""},
        KeyCase{"F10_menu", "<F10>", "", "VADOZ.EXE"}, KeyCase{"F1_manual_help", "<F1>", kManualHelp, ""},
        KeyCase{"F2_import_help", "<F2>", kAutoHelp, ""},
        KeyCase{"help_then_Esc_restarts", "<F2><Down><Esc>", kStartScreen, "KEYIN.EXE"},
        KeyCase{"second_help_key_restarts_at_once", "<F1><F2>", kStartScreen, "KEYIN.EXE"},
        KeyCase{"F10_off_at_the_record_number", "<F8><F10>7<F10>", kManualScreen, ""},
        KeyCase{"F10_off_at_the_entry_line", "<F8>743<Enter><F10>1<F10>", "ENTER TODAY'S 7 DATA ITEMS", ""},
        KeyCase{"F10_off_at_the_first_check", "<F8>743<Enter>1 2<Enter><F10>x", "ARE THEY OK (Y/N)?", ""},
        KeyCase{"F10_off_in_the_editor", "<F8>743<Enter>1 2<Enter>N<F10>", "ENTER TODAY'S 7 DATA ITEMS", ""},
        KeyCase{"F10_off_at_the_second_check", "<F8>743<Enter>1 2<Enter>Y<F10>x", "PRESS  W  TO WRITE", ""},
        KeyCase{"F10_menu_from_the_import_header", "<F7><F10>", "", "VADOZ.EXE"},
        KeyCase{"F10_menu_from_the_import_review", "<F7>x<F10>y", "", "VADOZ.EXE"},
        KeyCase{"F10_on_again_in_an_import_after_manual", "<F8><F7><Enter><F10>", "", "VADOZ.EXE"},
        KeyCase{"F1_while_typing_waits_for_Enter", "<F8>74<F1>3", kManualScreen, ""},
        KeyCase{"F1_while_typing_opens_help_after_Enter", "<F8>74<F1>3<Enter>", kManualHelp, ""},
        KeyCase{"F1_from_the_entry_line_restarts_after_help", "<F8>743<Enter>1<F1><Enter><Esc>", kStartScreen,
                "KEYIN.EXE"},
        KeyCase{"F2_in_the_import_opens_its_help", "<F7><F2>", kAutoHelp, ""},
        KeyCase{"F8_in_the_help_viewer_begins_manual_entry", "<F1><F8>", kManualScreen, ""},
        KeyCase{"help_after_help_left_by_F8_restarts_at_once", "<F1><F8><F1><Enter>", kStartScreen,
                "KEYIN.EXE"},
        KeyCase{"F8_in_the_import_begins_manual_entry", "<F7><F8>", kManualScreen, ""},
        KeyCase{"F7_in_manual_entry_begins_the_import", "<F8>743<Enter><F7>x<Enter>", kHeaderScreen, ""},
        KeyCase{"F8_again_begins_manual_entry_again", "<F8>743<Enter>1 2<Enter>Y<F8>x", kManualScreen, ""},
        KeyCase{"zero_starts_over", "<F8>0<Enter>", kStartScreen, "KEYIN.EXE"},
        KeyCase{"text_is_zero_and_starts_over", "<F8>abc<Enter>", kStartScreen, "KEYIN.EXE"}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Both leftovers are there before the program starts. Only the name built from BRX.NDX is removed;
// the one of another file stays, so the clean-up must match the whole prefix and not just the .zo-
// part. The expected list is in sorted order, with the name that begins with a dot first.
TEST(KeyinStart, RemovesWhatAnInterruptedImportLeftBesideTheDailyFile) {
  const KeyinRun run = runKeyin("x", kFiles, {".BRX.NDX.zo-a1B2c3", ".OTHER.zo-a1B2c3"});
  EXPECT_EQ(run.directoryAfter, (std::vector<std::string>{".OTHER.zo-a1B2c3", "BRX.NDX", "BRX.TXT"}));
  EXPECT_EQ(run.dailyAfter, kFiles.daily);
}

TEST(KeyinStart, HelpShowsItsTopicFromTheFirstLineInTheViewersColours) {
  const KeyinRun run = runKeyin("<F1>", kFiles);
  ASSERT_FALSE(run.screens.empty());
  const test::TraceScreen& help = run.screens.back();
  // Only the first 43 columns are compared; what follows in the row is left open.
  EXPECT_EQ(help.rowText(1).substr(0, 43), " ZO201 HELP FILES         MENU <ESC>       ");
  EXPECT_EQ(help.rowText(2), "     MANUAL DATA ENTRY HELP");
  // Five blanks stand before the heading, so column 6 is its first letter.
  EXPECT_EQ(help.fg(2, 6), 14);
}

}  // namespace
}  // namespace zo::keyin
