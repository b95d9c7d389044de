// PRUNER in a real terminal: record 2 deleted as a user would, then brx finds the file whole;
// a file another program changed while the user was about to confirm is not written.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "daily_records.h"
#include "required_tool.h"
#include "shell_command.h"
#include "tmux_fixture.h"

namespace zo::pruner::testing {
namespace {

using platform::term::testing::PaneRun;
using platform::term::testing::readFile;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using std::chrono::seconds;

class PrunerInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun([](const std::string& dir) {
      std::ofstream(dir + "/BRX.NDX", std::ios::binary) << sampleBytes(5);
      return PaneRun{.command = shellQuote(ZO_PRUNER)};
    }));
  }

  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(10))) << "waiting for " << text << "\n"
                                                          << session_->capture();
  }

  // What a brx command prints about the session's daily file.
  std::string brx(const std::string& command) {
    const std::string line =
        shellQuote(ZO_BRX) + " " + command + " " + shellQuote(session_->directory() + "/BRX.NDX");
    return test::runShell(line + " 2>&1").output;
  }
};

TEST_F(PrunerInTmux, DeletesRecordTwoAndTheFileChecksWhole) {
  expectShown("PRESS THE SPACE BAR FOR THE PROGRAM.");
  session_->sendKeys("Space");
  expectShown("Enter the record number you want to delete.");
  session_->sendKeys("2 Enter");
  expectShown("If you are ready press the Space Bar to continue or ESC to abort.");
  session_->sendKeys("Space");
  expectShown("To return to the menu press the Enter key.");
  // The program is still waiting at its prompt here, so the rewrite has to be finished before that
  // prompt appears.
  EXPECT_EQ(readFile(session_->directory() + "/BRX.NDX"), sampleBytes(5, 2));
  session_->sendKeys("Enter");
  expectShown("MAIN MENU");  // the switch to the main menu
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_EQ(session_->terminalLeftChanged(), "");

  EXPECT_NE(brx("check").find("4 records"), std::string::npos) << brx("check");
  const std::string csv = brx("export");
  EXPECT_EQ(csv.find("1000+2"), std::string::npos);
  EXPECT_NE(csv.find(",1003,"), std::string::npos) << csv;  // record 3's advancing issues, now record 2
  // Record 2 carried 1002. Finding 1003 but not 1002 shows that the right record went.
  EXPECT_EQ(csv.find(",1002,"), std::string::npos) << csv;
}

// How another program changes the daily file while PRUNER waits for the Space Bar.
struct Change {
  const char* name;
  void (*make)(const std::string& dailyFile);
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class PrunerInTmuxWhileTheFileChanges : public PrunerInTmux, public ::testing::WithParamInterface<Change> {};

// Record 4 chosen, then record 1 deleted by another program (record 4 is now another day) or a
// day appended to the file: the Space Bar finds the file changed since its records were counted,
// and PRUNER writes nothing.
TEST_P(PrunerInTmuxWhileTheFileChanges, IsRefusedAtTheSpaceBarAndWritesNothing) {
  const std::string dailyFile = session_->directory() + "/BRX.NDX";
  expectShown("PRESS THE SPACE BAR FOR THE PROGRAM.");
  session_->sendKeys("Space");
  expectShown("Enter the record number you want to delete.");
  session_->sendKeys("4 Enter");
  expectShown("If you are ready press the Space Bar to continue or ESC to abort.");
  GetParam().make(dailyFile);
  const std::string changed = readFile(dailyFile);
  session_->sendKeys("Space");
  expectShown("BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.");
  expectShown("BRX.NDX IS UNCHANGED.");
  expectShown("To return to the menu press the Enter key.");
  EXPECT_EQ(session_->capture().find("File conversion complete."), std::string::npos);
  EXPECT_EQ(readFile(dailyFile), changed);
  EXPECT_FALSE(std::filesystem::exists(session_->directory() + "/BRX.$$$"));
  session_->sendKeys("Enter");
  expectShown("MAIN MENU");
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PrunerInTmuxWhileTheFileChanges,
                         ::testing::Values(Change{"recordOneDeletedByARename",
                                                  [](const std::string& dailyFile) {
                                                    std::ofstream(dailyFile + ".new", std::ios::binary)
                                                        << sampleBytes(5, 1);
                                                    std::filesystem::rename(dailyFile + ".new", dailyFile);
                                                  }},
                                           Change{"aDayAppendedInPlace",
                                                  [](const std::string& dailyFile) {
                                                    std::ofstream(dailyFile, std::ios::binary | std::ios::app)
                                                        << sampleBytes(6).substr(5 * 28);
                                                  }}),
                         [](const ::testing::TestParamInfo<Change>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace zo::pruner::testing
