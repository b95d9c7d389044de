#pragma once
// The base of tests that run a program in a private tmux server: the session, the files its
// pane script writes, and the program's exit status.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tmux_session.h"

namespace zo::platform::term::testing {

class TmuxProgramTest : public ::testing::Test {
 protected:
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
