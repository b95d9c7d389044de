#pragma once
// The base of tests that run a program in a private tmux server: the session with the pane
// script of a program's run, the files that script writes, and the program's exit status.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tmux_session.h"

namespace zo::platform::term::testing {

class TmuxProgramTest : public ::testing::Test {
 protected:
  // A session of columns x rows whose pane runs what `runFor` makes for the session's
  // directory (paneScript); a failure when the server did not start.
  void startPaneRun(const std::function<PaneRun(const std::string& directory)>& runFor, int columns = 80,
                    int rows = 25) {
    session_ = std::make_unique<TmuxSession>(
        [&](const std::string& directory) { return paneScript(directory, runFor(directory)); }, columns,
        rows);
    ASSERT_TRUE(session_->started());
  }
  void startPaneRun(const PaneRun& run, int columns = 80, int rows = 25) {
    startPaneRun([&](const std::string&) { return run; }, columns, rows);
  }

  std::string file(const std::string& name) { return session_->file(name); }

  // The exit status the pane script writes into "exit" once the program ended; -1, and a
  // failure, when none came in time.
  int waitForExit() {
    const std::optional<int> status = session_->waitForNumberIn("exit");
    EXPECT_TRUE(status) << session_->capture();
    return status.value_or(-1);
  }

  std::unique_ptr<TmuxSession> session_;
};

}  // namespace zo::platform::term::testing
