#pragma once
// A program of the suite in a private tmux server at 80x25, started in a fresh demo
// installation with the 16 standard colours; the pane notes the terminal modes before and
// after and the program's exit status (TmuxProgramTest::waitForExit).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_installation.h"
#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::realterm::testing {

class DemoProgramInTmux : public platform::term::testing::TmuxProgramTest {
 protected:
  // Starts the executable `program`; `endMarker` is printed on the pane once it ended.
  void start(const std::string& program, const std::string& endMarker) {
    using platform::term::testing::shellQuote;
    ZO_REQUIRE_TOOL(platform::term::testing::tmuxAvailable(), "tmux is not installed");
    demo_ = std::make_unique<DemoInstallation>();
    ASSERT_TRUE(demo_->ready()) << demo_->error();
    const std::string demoDir = demo_->directory();
    ASSERT_NO_FATAL_FAILURE(startPaneRun(
        {.command = "ZO201_COLORS=16 " + shellQuote(program), .runIn = demoDir, .endLine = endMarker}));
  }
  void TearDown() override {
    session_.reset();  // the tmux server ends before the demo's files go
    demo_.reset();
  }
  std::string dailyFile() const { return demo_->directory() + "/BRX.NDX"; }

  std::unique_ptr<DemoInstallation> demo_;
};

// What the brx executable `brx` prints for `arguments`; a failing command fails the test.
inline std::string brxOutput(const std::string& brx, const std::string& arguments) {
  const test::ShellRun result = runShell(shellQuote(brx) + " " + arguments + " 2>&1");
  EXPECT_TRUE(result.succeeded()) << arguments << ": " << result.output;
  return result.output;
}

}  // namespace zo::realterm::testing
