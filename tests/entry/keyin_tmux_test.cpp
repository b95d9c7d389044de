// KEYIN in a real terminal: a private tmux server runs the program in a program directory of
// its own beside the main menu. Days typed by hand or imported reach the daily file, which the
// companion's check then finds sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "keyin_fixtures.h"
#include "required_tool.h"
#include "shell_command.h"
#include "tmux_fixture.h"

namespace zo::keyin {
namespace {

namespace fs = std::filesystem;
using platform::term::testing::PaneRun;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using std::chrono::seconds;

// The daily file of the real days, KEYIN and the main menu; the pane then notes the exit
// status of the last program and the terminal modes before and after.
PaneRun keyinRun(const std::string& dir) {
  fs::create_directories(fs::path(dir) / "bin");
  fs::create_directories(fs::path(dir) / "work");
  testing::writeBytes(fs::path(dir) / "work" / "BRX.NDX", testing::breadthFile());
  return {.command = "ZO201_COLORS=16 ../bin/keyin",
          .prepare = "cp " + shellQuote(ZO_KEYIN) + " bin/keyin && cp " + shellQuote(ZO_VADOZ) + " bin/vadoz",
          .runIn = "work",
          .endLine = "KEYIN-ENDED"};
}

std::string commandOutput(const std::string& command) { return test::runShell(command).output; }

class KeyinInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(keyinRun));
    ASSERT_TRUE(session_->waitForText("DATA ENTRY PROGRAM")) << session_->capture();
  }

  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(5))) << "waiting for " << text << "\n"
                                                         << session_->capture();
  }
};

TEST_F(KeyinInTmux, DaysTypedWithCommasAndBlanksAreWrittenAndTheFileChecksSound) {
  session_->sendKeys("F8");
  expectShown("NEXT RECORD NUMBER SHOULD BE  743");
  session_->sendKeys("-l 743");
  session_->sendKeys("Enter");
  expectShown("ENTER TODAY'S 7 DATA ITEMS");
  session_->sendKeys("-l " + shellQuote("151112, 1393 736,329.12  208.24 ,80.23 396.89"));
  session_->sendKeys("Enter");
  expectShown("CHECK THE NUMBERS, ARE THEY OK (Y/N)?");
  session_->sendKeys("Y");
  expectShown(" 151112   1393   736   329.12   208.24   80.23   396.89");
  session_->sendKeys("W");
  expectShown("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  session_->sendKeys("C");
  expectShown("LAST RECORD NUMBER IN THE FILE IS  743     ITS DATE IS  151112");
  session_->sendKeys("-l 744");
  session_->sendKeys("Enter");
  session_->sendKeys("-l " + shellQuote("151113,1500,600,300.5,200.25,90.25,400"));
  session_->sendKeys("Enter");
  expectShown("CHECK THE NUMBERS, ARE THEY OK (Y/N)?");
  session_->sendKeys("y");
  expectShown("AS RECORD  744");
  session_->sendKeys("w");
  expectShown("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  session_->sendKeys("M");
  expectShown("MAIN MENU");
  // Esc leaves the menu for the prompt. The menu may still be asking the terminal what it
  // can do when the first Esc arrives, so Esc is sent again until the pane notes the end.
  std::optional<int> status;
  for (int attempt = 0; attempt < 5 && !status; ++attempt) {
    session_->sendKeys("Escape");
    status = session_->waitForNumberIn("exit", seconds(3));
  }
  EXPECT_EQ(status, std::optional<int>(0)) << session_->capture();
  EXPECT_TRUE(session_->waitForText("KEYIN-ENDED", seconds(5)));
  EXPECT_EQ(session_->terminalLeftChanged(), "");

  const fs::path daily = fs::path(session_->directory()) / "work" / "BRX.NDX";
  std::vector<DailyRecord> expected = testing::breadthDays();
  expected.push_back({151112, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f});
  expected.push_back({151113, 1500, 600, 300.5f, 200.25f, 90.25f, 400});
  EXPECT_EQ(testing::readBytes(daily), encodeRecords(expected));
  const std::string check =
      commandOutput(shellQuote(ZO_BRX) + " check " + shellQuote(daily.string()) + " 2>&1");
  EXPECT_NE(check.find("744 records"), std::string::npos) << check;
  EXPECT_NE(check.find("no problems found"), std::string::npos) << check;
}

// An import at the 24 rows a terminal often has: the screen then shows the 24 rows around the
// cursor, and the question on the bottom row must be among them.
class KeyinImportInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(
        [](const std::string& dir) {
          const PaneRun run = keyinRun(dir);
          testing::writeBytes(fs::path(dir) / "work" / "BRX.TXT",
                              testing::download("multi_day_from_last.TXT"));
          return run;
        },
        80, 24));
    ASSERT_TRUE(session_->waitForText("DATA ENTRY PROGRAM")) << session_->capture();
  }

  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(5))) << "waiting for " << text << "\n"
                                                         << session_->capture();
  }
};

TEST_F(KeyinImportInTmux, AtTwentyFourRowsTheQuestionToWriteIsShownAndWWritesTheDays) {
  session_->sendKeys("F7");
  expectShown("Check the dates, then press a key to continue or ESC to Exit.");
  session_->sendKeys("Space");
  expectShown("Press a key to continue.");
  session_->sendKeys("Space");
  expectShown("PRESS  W  TO WRITE THE FILE OR  E  TO START OVER.");
  session_->sendKeys("W");
  expectShown("MAIN MENU");

  const fs::path daily = fs::path(session_->directory()) / "work" / "BRX.NDX";
  const std::string check =
      commandOutput(shellQuote(ZO_BRX) + " check " + shellQuote(daily.string()) + " 2>&1");
  EXPECT_NE(check.find("744 records"), std::string::npos) << check;
  EXPECT_NE(check.find("no problems found"), std::string::npos) << check;
}

}  // namespace
}  // namespace zo::keyin
