// TASKRUNA in a real terminal: the batch file's output below the title, a failing or missing
// batch file's message kept until a key, a normal end and the terminal the user's again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::taskruna {
namespace {

using platform::term::testing::PaneRun;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using std::chrono::seconds;

// `batch`: the shell text of TASKRUNACH.BAT, or empty for none.
PaneRun taskrunaRun(const std::string& batch) {
  std::string prepare = "cp " + shellQuote(ZO_TASKRUNA) + " taskruna";
  if (!batch.empty()) prepare += " && printf '%s\\n' " + shellQuote(batch) + " > TASKRUNACH.BAT";
  return {.command = "./taskruna", .prepare = prepare, .endLine = "PROGRAM-ENDED"};
}

class TaskrunaInTmux : public TmuxProgramTest {
 protected:
  void start(const std::string& batch) {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(taskrunaRun(batch)));
  }
  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(10))) << "waiting for " << text << "\n"
                                                          << session_->capture();
  }
  void expectEndedNormally() {
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED", seconds(5)));
    EXPECT_EQ(session_->terminalLeftChanged(), "");
  }
  std::string row(int number) {
    const std::string pane = session_->capture();
    std::size_t start = 0;
    for (int r = 1; r < number && start != std::string::npos; ++r) {
      start = pane.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return pane.substr(start, pane.find('\n', start) - start);
  }
};

TEST_F(TaskrunaInTmux, ABatchFilesMessageShowsBelowTheTitle) {
  // The file waits for Enter itself, so its message can be seen before the screen is cleared.
  start("echo HELLO FROM THE BATCH FILE\nread answer");
  expectShown("HELLO FROM THE BATCH FILE");
  EXPECT_EQ(row(1).rfind("BATCH PROCESSING PROGRAM A.", 0), 0u) << session_->capture();
  EXPECT_EQ(row(2).rfind("HELLO FROM THE BATCH FILE", 0), 0u) << session_->capture();
  session_->sendKeys("Enter");
  expectEndedNormally();
}

// The batch file's output in the PC's colours of the batch screen, light grey on black, as
// the title; not in the terminal's own colours over the black screen.
TEST_F(TaskrunaInTmux, ABatchFilesOutputIsInThePcsLightGreyOnBlack) {
  start("echo HELLO FROM THE BATCH FILE\nread answer");
  expectShown("HELLO FROM THE BATCH FILE");
  const std::string captured = session_->capture(true);
  const auto [fg, bg] = platform::term::testing::coloursAt(captured, "HELLO FROM");
  const auto [titleFg, titleBg] = platform::term::testing::coloursAt(captured, "BATCH PROCESSING");
  EXPECT_TRUE(fg == "37" || fg == "38;5;248" || fg == "38;2;170;170;170") << fg;
  EXPECT_TRUE(bg == "40" || bg == "48;5;16" || bg == "48;2;0;0;0") << bg;
  EXPECT_EQ(fg, titleFg);
  EXPECT_EQ(bg, titleBg);
  session_->sendKeys("Enter");
  expectEndedNormally();
}

TEST_F(TaskrunaInTmux, AMissingBatchFilesReportStaysUntilAKey) {
  start("");
  expectShown("Press any key to continue.");
  EXPECT_EQ(row(1).rfind("BATCH PROCESSING PROGRAM A.", 0), 0u) << session_->capture();
  EXPECT_NE(row(2).find("TASKRUNACH.BAT"), std::string::npos) << session_->capture();
  // Still there a while later: nothing but a key takes it away.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(session_->capture().find("Press any key to continue."), std::string::npos);
  EXPECT_FALSE(session_->waitForNumberIn("exit", std::chrono::milliseconds(100)));
  session_->sendKeys("F5");  // a key of several bytes
  expectEndedNormally();
}

}  // namespace
}  // namespace zo::taskruna
