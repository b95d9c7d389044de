// SETVALS in a real terminal: a value edited and saved with Q reaches DEF1, the printer
// choice reaches MEM1, F10 goes to the real main menu, and the terminal is the user's again
// once the menu ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::setvals {
namespace {

using platform::term::testing::PaneRun;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using std::chrono::seconds;

const PaneRun setvalsRun{
    .command = "../bin/setvals",
    .prepare = "mkdir bin work && cp " + shellQuote(ZO_SETVALS) + " bin/setvals && cp " +
               shellQuote(ZO_VADOZ) +
               " bin/vadoz && "
               "printf '30\\r\\n8.5\\r\\n3\\r\\n20\\r\\n10\\r\\n.05\\r\\n.6\\r\\n' > work/DEF1 && "
               "printf '7,0,\"\",\"\",\"E\",\"1\"\\r\\n' > work/MEM1",
    .runIn = "work",
    .endLine = "PROGRAM-ENDED"};

class SetvalsInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(setvalsRun));
    expectShown("PRESS Q TO SAVE THE NUMBERS.");
  }
  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(10))) << "waiting for " << text << "\n"
                                                          << session_->capture();
  }
  // The main menu, reached with F10, leaves for the prompt with Esc.
  void leaveThroughTheMainMenu() {
    session_->sendKeys("F10");
    expectShown("MAIN MENU");
    session_->sendKeys("Escape");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED", seconds(5)));
    EXPECT_EQ(session_->terminalLeftChanged(), "");
  }
};

TEST_F(SetvalsInTmux, AnEditedValueSavedWithQIsInDef1) {
  session_->sendKeys("Down Down Space");
  session_->sendKeys("-l 9.75");
  session_->sendKeys("Enter");
  expectShown("9.75");
  session_->sendKeys("q");
  expectShown("THE NUMBERS ARE NOW:");
  // The screen shows the numbers as they are saved; the lines of F keys come once DEF1 is written.
  expectShown("MAKE A SELECTION AND PRESS THE F KEY.");
  EXPECT_EQ(file("work/DEF1"), "30\r\n9.75\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n");
  session_->sendKeys("x");
  expectShown("Press a designated F key");
  leaveThroughTheMainMenu();
}

// E and 1 become L and 2, while the first four fields of MEM1 stay as they were.
TEST_F(SetvalsInTmux, ThePrinterChoiceIsInMem1AndTheDefaultsScreenComesBack) {
  session_->sendKeys("F3");
  expectShown("The current settings are: Printer = E         Port = 1");
  session_->sendKeys("l");
  expectShown("You selected L");
  session_->sendKeys("2");
  expectShown("Your Printer Port is 2");
  session_->sendKeys("y");
  expectShown("PRESS Q TO SAVE THE NUMBERS.");
  EXPECT_EQ(file("work/MEM1"), "7,0,\"\",\"\",\"L\",\"2\"\r\n");
  leaveThroughTheMainMenu();
}

}  // namespace
}  // namespace zo::setvals
