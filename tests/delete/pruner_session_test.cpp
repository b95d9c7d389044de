// PRUNER end to end, headless: the keys a user types, the daily file afterwards, the switches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "daily_records.h"
#include "file_bytes.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/pruner/pruner.h"

namespace zo::pruner::testing {
namespace {

namespace fs = std::filesystem;

// One row of the session table: the file to start from, the keys to type and what must hold once
// the program has ended. The fields from switches on are expectations only; records and keys alone
// shape the run.
struct SessionCase {
  const char* name;
  // Zero and -1 are different starts: 0 writes an empty BRX.NDX, -1 writes none.
  std::int64_t records;  // of the daily file before the run; -1: no daily file
  const char* keys;
  // sampleBytes counts records from 1, so leaving out record 0 leaves out nothing and yields the
  // whole file.
  std::int64_t removed;  // the record missing afterwards; 0: the file is unchanged
  std::vector<std::string> switches;
  const char* shown;  // a text some screen shows
  // Rows that omit this demand a silent session, so an unexpected tone fails them too.
  int tones = 0;
};

class PrunerSession : public ::testing::TestWithParam<SessionCase> {};

// Each row gets its own directory and its own run of the program, so no row sees a file another
// one changed.
TEST_P(PrunerSession, RunsAsTheUserTypes) {
  const SessionCase& c = GetParam();
  test::TempDir dir;
  if (c.records >= 0) std::ofstream(dir / "BRX.NDX", std::ios::binary) << sampleBytes(c.records);
  test::SessionSetup setup;
  setup.program = "pruner";
  setup.workDir = dir.path();
  setup.keys = c.keys;
  const test::SessionResult result = test::runSession(setup);
  // Stops here on a timeout, since the checks below would only judge a session that was cut short.
  ASSERT_FALSE(result.timedOut) << result.output;
  if (c.records >= 0) {
    // Whole files are compared, so a wrong record removed, a changed order or a stray byte all
    // fail. With 5 records and record 3 removed, records 1, 2, 4 and 5 must remain: 4 * 28 = 112
    // bytes.
    EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), sampleBytes(c.records, c.removed));
  }
  EXPECT_EQ(result.switches(), c.switches);
  // The text may show on any screen of the session, not just the last. The trace is cut to 4000
  // characters to keep a failure message readable.
  EXPECT_TRUE(result.anyScreenShows(c.shown)) << c.shown << "\n" << result.trace.substr(0, 4000);
  EXPECT_EQ(result.events("tone").size(), static_cast<std::size_t>(c.tones));
  // Holds for every row, whether the deletion ran, was refused or was abandoned.
  EXPECT_FALSE(fs::exists(dir / "BRX.$$$"));
}

const std::vector<std::string> kToMenu{"VADOZ.EXE"};
const std::vector<std::string> kNone{};
// The 5 in the text is the record count of the file, so this fits only rows that start with five
// records.
constexpr const char* kRefusal5 = "THE RECORD NUMBER MUST BE A WHOLE NUMBER FROM 1 TO 5 (THE LAST RECORD).";

// A full deletion types Space to leave the start screen, the number and Enter, Space to confirm,
// then Enter to go to the menu. Rows ending in a refusal stop after the number and therefore
// expect no switch. The first field becomes part of the test's name, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrunerSession,
    ::testing::Values(
        SessionCase{"deletesTheFirst", 5, "<Space>1<Enter><Space><Idle><Enter>", 1, kToMenu,
                    "File conversion complete."},
        SessionCase{"deletesTheLast", 5, "<Space>5<Enter><Space><Idle><Enter>", 5, kToMenu,
                    "To return to the menu press the Enter key."},
        SessionCase{"deletesTheOnlyRecord", 1, "<Space>1<Enter><Space><Idle><Enter>", 1, kToMenu,
                    "File conversion complete."},
        SessionCase{"otherKeysBeforeSpaceAreIgnoredWithoutASound", 5,
                    "ab<Enter><Space>3<Enter><Space><Idle><Enter>", 3, kToMenu,
                    "Enter the record number you want to delete."},
        SessionCase{"enterAtTheConfirmationSoundsTheToneOnly", 5,
                    "<Space>2<Enter><Enter><Space><Idle><Enter>", 2, kToMenu,
                    "If you are ready press the Space Bar to continue or ESC to abort.", 1},
        SessionCase{"lowerCaseXGoesToTheMenu", 5, "<Space>x<Enter>", 0, kToMenu,
                    "       PRESS <F1> THEN ENTER FOR HELP     PRESS <F10> THEN ENTER FOR MENU       "},
        // Esc stays trapped in the help as everywhere in the program: "MENU <ESC>", as the
        // help's header says.
        SessionCase{"zeroOpensTheHelp", 5, "<Space>0<Enter><Esc>", 0, kToMenu, "REMOVE DATA"},
        SessionCase{"theHelpSaysThatEscLeadsToTheMainMenu", 5, "<Space>0<Enter><Esc>", 0, kToMenu,
                    "Esc leaves this help, and the program, for the main menu."},
        SessionCase{"f1ThenEnterOpensTheHelp", 5, "<Space><F1><Enter><Esc>", 0, kToMenu, "REMOVE DATA"},
        SessionCase{"f1OnTheStartScreenOpensTheHelp", 5, "<F1><F10>", 0, kToMenu, " ZO201 HELP FILES"},
        SessionCase{"f10ThenEnterGoesToTheMenu", 5, "<Space><F10><Enter>", 0, kToMenu,
                    "Data deletion program"},
        SessionCase{"escAtTheConfirmationLeavesTheFile", 5, "<Space>2<Enter><Esc>", 0, kToMenu,
                    "If you are ready press the Space Bar to continue or ESC to abort."},
        SessionCase{"doubleZeroIsRecordZeroAndRefused", 5, "<Space>00<Enter>", 0, kNone, kRefusal5},
        SessionCase{"aFractionIsRefused", 5, "<Space>2.5<Enter>", 0, kNone, kRefusal5},
        SessionCase{"aRecordBeyondTheLastIsRefused", 5, "<Space>6<Enter>", 0, kNone, kRefusal5},
        SessionCase{"textIsRefused", 5, "<Space>abc<Enter>", 0, kNone, kRefusal5},
        SessionCase{"aRefusalAsksAgain", 5, "<Space>9<Enter>4<Enter><Space><Idle><Enter>", 4, kToMenu,
                    "File conversion complete."},
        SessionCase{"anEmptyFileHasNothingToDelete", 0, "<Space>1<Enter>", 0, kNone,
                    "THE DATA FILE BRX.NDX HOLDS NO RECORDS: NOTHING CAN BE DELETED."},
        SessionCase{"noDailyFileHasNothingToDelete", -1, "<Space>1<Enter>", 0, kNone,
                    "THE DATA FILE BRX.NDX HOLDS NO RECORDS: NOTHING CAN BE DELETED."}),
    [](const ::testing::TestParamInfo<SessionCase>& caseInfo) { return caseInfo.param.name; });

TEST(PrunerScreens, TheWarningAndTheBottomLinesAreAsShown) {
  test::TempDir dir;
  std::ofstream(dir / "BRX.NDX", std::ios::binary) << sampleBytes(3);
  test::SessionSetup setup;
  setup.program = "pruner";
  setup.workDir = dir.path();
  // No key follows the Space, so the last screen recorded is the one asking for the record number.
  setup.keys = "<Space>";
  const test::SessionResult result = test::runSession(setup);
  const test::TraceScreen screen = result.lastScreen();
  EXPECT_EQ(screen.rowText(1), "Data deletion program");
  EXPECT_EQ(screen.rowText(3), "Use this program to delete one record.");
  EXPECT_EQ(screen.rowText(5), "Do not run this program without first making backups!");
  EXPECT_EQ(screen.rowText(7), "To check record numbers run  VIEW DATA  From the Main menu.");
  // The V of VIEW DATA stands in column 30; column 42 below falls in the word From, which is back
  // in the ordinary colour.
  EXPECT_EQ(screen.fg(7, 30), 14);  // VIEW DATA in yellow
  EXPECT_EQ(screen.fg(7, 42), 11);
  EXPECT_EQ(screen.rowText(8), "Enter the record number you want to delete.");
  // Compared with its padding, all 80 columns of it, as the bar has to fill the row.
  EXPECT_EQ(screen.row(25),
            "       PRESS <F1> THEN ENTER FOR HELP     PRESS <F10> THEN ENTER FOR MENU       ");
  // The bar's colours are sampled at its two ends, and row 24 must have another background, so the
  // bar is one row high.
  EXPECT_EQ(screen.fg(25, 1), 4);
  EXPECT_EQ(screen.bg(25, 80), 7);
  EXPECT_EQ(screen.bg(24, 1), 1);
  EXPECT_EQ(screen.cursorRow, 10);  // the cursor stays where the prompt left it
}

// What an interrupted deletion left beside the daily file is gone once PRUNER starts, even when
// nothing is deleted; other files stay.
TEST(PrunerStart, RemovesTheTemporaryFilesAnInterruptedDeletionLeft) {
  test::TempDir dir;
  std::ofstream(dir / "BRX.NDX", std::ios::binary) << sampleBytes(3);
  // The last name merely begins like a temporary file's; it survives only if the cleanup does not
  // match by prefix.
  for (const char* name : {"BRX.$$$", ".BRX.NDX.zo-Ab12Cd", "BRX.$$$.keep"})
    std::ofstream(dir / name) << "half of a file";
  test::SessionSetup setup;
  setup.program = "pruner";
  setup.workDir = dir.path();
  // Esc ends the run before any record is chosen, so the removal can only come from starting the
  // program.
  setup.keys = "<Esc>";
  const test::SessionResult result = test::runSession(setup);
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_FALSE(fs::exists(dir / "BRX.$$$"));
  EXPECT_FALSE(fs::exists(dir / ".BRX.NDX.zo-Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / "BRX.$$$.keep"));
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), sampleBytes(3));
}

// With BRX.NDX a link into another directory, a deletion writes its BRX.$$$ beside the link's
// target; what an interrupted one left there is removed at the next start, when it is a
// regular file: a link or a directory of that name is no file of PRUNER's.
TEST(PrunerStart, RemovesTheTemporaryFileItLeftBesideTheTargetOfALink) {
  struct Leftover {
    const char* what;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*make)(const fs::path& at);
    bool removed;
  };
  const Leftover leftovers[] = {
      {"a regular file", [](const fs::path& at) { std::ofstream(at) << "half of a file"; }, true},
      {"a link", [](const fs::path& at) { fs::create_symlink("precious", at); }, false},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }, false},
  };
  for (const Leftover& leftover : leftovers) {
    test::TempDir dir;
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "work");
    std::ofstream(dir / "data" / "BRX.NDX", std::ios::binary) << sampleBytes(3);
    std::ofstream(dir / "data" / "precious") << "keep me";
    // A relative link is resolved from the directory holding it, here work, hence the step up
    // before data.
    fs::create_symlink("../data/BRX.NDX", dir / "work" / "BRX.NDX");
    // The leftover goes beside the target, not beside the link in the working directory. In the
    // link case it points to the precious file next to it.
    leftover.make(dir / "data" / "BRX.$$$");
    test::SessionSetup setup;
    setup.program = "pruner";
    setup.workDir = dir / "work";
    setup.keys = "<Esc>";
    const test::SessionResult result = test::runSession(setup);
    ASSERT_FALSE(result.timedOut) << result.output;
    // symlink_status looks at the link itself; following it would report on the precious file
    // instead.
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / "data" / "BRX.$$$")), !leftover.removed) << leftover.what;
    // Catches a cleanup that reached through the link to its target.
    EXPECT_EQ(test::fileBytes(dir / "data" / "precious"), "keep me") << leftover.what;
    EXPECT_EQ(test::fileBytes(dir / "data" / "BRX.NDX"), sampleBytes(3)) << leftover.what;
    // The daily file's link must still be a link, not replaced by a regular copy.
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "BRX.NDX")) << leftover.what;
  }
}

}  // namespace
}  // namespace zo::pruner::testing
