// What every program's screens share: the function-key table with its help mark, the title,
// the status bar and the batch screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console_screen_test.h"
#include "zo/platform/key_codes.h"
#include "zo/shared/batch_screen.h"
#include "zo/shared/colors.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/help_viewer.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo {
namespace {

namespace key = platform::key;
using platform::ProgramSwitchRequest;

// Two topics more than a window apart: line 1 and line 30.
const HelpText& sampleHelp() {
  // Built on the first call and kept until the program ends, so a key action that holds a
  // reference to it stays valid.
  static const HelpText text = [] {
    std::string lines = "FIRST TOPIC\n";
    for (int n = 2; n < 30; ++n) lines += "line " + std::to_string(n) + "\n";
    lines += "SECOND TOPIC\n";
    for (int n = 31; n < 60; ++n) lines += "line " + std::to_string(n) + "\n";
    return HelpText::fromText(lines + "END\n");
  }();
  return text;
}

// A program switch arrives as an exception out of a key read. This fixture turns it into a file
// name that a test can compare.
class ProgramKitTest : public test::ConsoleScreenTest {
 protected:
  // Runs `step` and returns the program file it switched to, or "" when it did not switch.
  template <typename Step>
  std::string switchOf(Step step) {
    // The step is abandoned where the switch is thrown, so nothing after that point in it runs.
    // Other exceptions pass through and fail the test.
    try {
      step();
    } catch (const ProgramSwitchRequest& request) {
      return request.programFile;
    }
    return "";
  }
};

// An armed key acts inside readKey, so the program never receives it. Of the two F10 presses, the
// first comes back as an ordinary key because it is off, and the second switches to the menu.
TEST_F(ProgramKitTest, ALiveKeyActsWhileTheProgramWaitsAndAnOffKeyReachesTheProgram) {
  type("a");
  press(key::F10);
  press(key::F10);
  platform::Machine& m = machine();
  FunctionKeys keys(m);
  keys.arm(key::F10, keys.switchToMenu());
  // Turning a key off keeps its action: setLive(true) below is enough to bring it back without
  // arming it again.
  keys.setLive(key::F10, false);
  EXPECT_EQ(m.console.readKey(), 'a');
  EXPECT_EQ(m.console.readKey(), key::F10);  // off: an ordinary key to the program
  keys.setLive(key::F10, true);
  EXPECT_TRUE(keys.isLive(key::F10));
  EXPECT_EQ(switchOf([&] { m.console.readKey(); }), "VADOZ.EXE");
}

// A single F7 must run the later action alone, so the switch goes to the lister and not to the
// key-in program.
TEST_F(ProgramKitTest, ArmingAKeyAgainReplacesItsAction) {
  press(key::F7);
  platform::Machine& m = machine();
  FunctionKeys keys(m);
  keys.arm(key::F7, keys.switchTo(program_file::Keyin));
  keys.arm(key::F7, keys.switchTo(program_file::Lister));
  EXPECT_EQ(switchOf([&] { m.console.readKey(); }), "LISTER.EXE");
}

// The whole round trip takes place within one readKey: F1 opens the viewer, Esc leaves it, and the
// restart is then thrown as a program switch.
TEST_F(ProgramKitTest, AHelpKeyShowsItsTopicAndRestartsWhenTheViewerIsLeft) {
  press(key::F1);
  press(key::Esc);
  platform::Machine& m = machine();
  FunctionKeys keys(m);
  keys.arm(key::F1, keys.helpThenRestart(sampleHelp(), HelpStyle{}, 1, 1, program_file::Keyin));
  EXPECT_EQ(switchOf([&] { m.console.readKey(); }), "KEYIN.EXE");
  EXPECT_TRUE(anyScreenHolds("FIRST TOPIC"));
  // Still set after the viewer was left.
  EXPECT_TRUE(keys.helpShown());
}

// F2 is pressed while the viewer of F1 waits for a key. Its action must not open a second viewer
// inside the first, but go straight to the restart, so the second topic never appears on a screen.
TEST_F(ProgramKitTest, ASecondHelpKeyWhileHelpIsShownRestartsAtOnce) {
  press(key::F1);
  press(key::F2);  // in the viewer of the first topic
  platform::Machine& m = machine();
  FunctionKeys keys(m);
  keys.arm(key::F1, keys.helpThenRestart(sampleHelp(), HelpStyle{}, 1, 1, program_file::Keyin));
  keys.arm(key::F2, keys.helpThenRestart(sampleHelp(), HelpStyle{}, 30, 30, program_file::Keyin));
  EXPECT_EQ(switchOf([&] { m.console.readKey(); }), "KEYIN.EXE");
  EXPECT_TRUE(anyScreenHolds("FIRST TOPIC"));
  EXPECT_FALSE(anyScreenHolds("SECOND TOPIC"));
}

// From column 2, the 18 characters of the title end at column 19 and a blank follows at 20. The
// label "(201.01)" takes columns 21 to 28, which puts the "!" at 29.
TEST_F(ProgramKitTest, TheTitleCarriesTheVersionLabelInLightBlue) {
  platform::Machine& m = machine();
  m.console.locate(1, 2);
  writeTitle(m.console, "DATA ENTRY PROGRAM", color::LightCyan, color::Blue);
  // Written only to show where the title leaves the cursor and in which colour the next text
  // appears.
  m.console.write("!");
  EXPECT_EQ(row(1), " DATA ENTRY PROGRAM (201.01)!");
  EXPECT_EQ(screen().at(1, 2).fg, color::LightCyan);
  EXPECT_EQ(screen().at(1, 21).fg, color::LightBlue);
  EXPECT_EQ(screen().at(1, 29).fg, color::LightCyan);  // the colour is given back
}

// Filling column 80 of the last row is the delicate part: ordinary writing there can scroll the
// screen. "TOP ROW" would then be lost from row 1.
TEST_F(ProgramKitTest, TheStatusBarFillsTheBottomRowWithoutScrolling) {
  platform::Machine& m = machine();
  m.console.locate(1, 1);
  m.console.write("TOP ROW");
  // The first two colours are the bar's own; the last two are those the console goes on with.
  statusLine(m.console, "  <F1+Enter=Exit to Help>  <Zero+Enter=Start over>", color::Black, color::LightGrey,
             color::LightCyan, color::Blue);
  EXPECT_EQ(row(1), "TOP ROW");
  EXPECT_EQ(row(25), "  <F1+Enter=Exit to Help>  <Zero+Enter=Start over>");
  // The bar's colours must reach all 80 columns, also behind the text, where comparing the row's
  // characters shows nothing.
  for (int c = 1; c <= 80; ++c) {
    ASSERT_EQ(screen().at(25, c).fg, color::Black) << c;
    ASSERT_EQ(screen().at(25, c).bg, color::LightGrey) << c;
  }
  m.console.write("x");  // written in the screen's own colours again
  // The x goes on behind "TOP ROW", where the cursor was before the bar was drawn, so the last
  // cell of the bar stays blank.
  EXPECT_EQ(screen().at(25, 80).ch, ' ');
}

// The apostrophe matters: a shell takes an unquoted one as the start of a quoted string and would
// not find the file.
TEST_F(ProgramKitTest, TheBatchScreenRunsTheFileByItsNameAndClearsAfter) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the batch runs. The file ran.txt then proves that its command was carried out.
  std::ofstream("TASK'S.BAT") << "echo done > ran.txt\n";
  platform::Machine& m = machine();
  EXPECT_EQ(runBatchScreen(m, "BATCH PROCESSING PROGRAM A.", "TASK'S.BAT"), 0);
  EXPECT_TRUE(std::filesystem::exists("ran.txt"));
  EXPECT_TRUE(anyScreenHolds("BATCH PROCESSING PROGRAM A."));
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(screen().at(1, 1).bg, color::Black);
}

// A file that isn't there gives a status and not an exception. Its value is the shell's own, so
// the test asks only that it isn't 0. The screen is cleared here too.
TEST_F(ProgramKitTest, AMissingBatchFileEndsWithTheShellsStatus) {
  platform::Machine& m = machine();
  EXPECT_NE(runBatchScreen(m, "BATCH PROCESSING PROGRAM A.", "TASKRUNACH.BAT"), 0);
  EXPECT_EQ(row(1), "");
}

}  // namespace
}  // namespace zo
