// TASKRUNA run headless as the built program: its title, the batch file run through the shell
// in the current directory, and a normal end whatever the shell reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session.h"
#include "temp_directory.h"

namespace zo::taskruna {
namespace {

namespace fs = std::filesystem;
using test::SessionResult;
using test::TraceScreen;

constexpr const char* kWaitMessage = "Press any key to continue.";

struct BatchCase {
  const char* name;
  const char* batchFile;  // nullptr: there is none
  const char* shown;      // what the shell shows below the title
  int shellStatus;
  bool waitsForAKey;
};

class TaskrunaBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(TaskrunaBatch, RunsBelowTheTitleAndEndsNormally) {
  const BatchCase& c = GetParam();
  test::TempDir dir{"zo-taskruna"};
  if (c.batchFile != nullptr) std::ofstream(dir / "TASKRUNACH.BAT") << c.batchFile;
  test::SessionSetup setup;
  setup.program = "taskruna";
  setup.workDir = dir.path();
  setup.timeout = std::chrono::seconds(30);
  const SessionResult result = test::runSession(setup);

  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(result.switches().empty());
  const std::vector<TraceScreen> screens = result.screens();
  ASSERT_EQ(screens.size(), 1u) << result.trace;
  // Before the shell: the title alone, light grey on black, the cursor below it.
  EXPECT_EQ(screens[0].rowText(1), "BATCH PROCESSING PROGRAM A.");
  EXPECT_EQ(screens[0].fg(1, 1), 7);
  EXPECT_EQ(screens[0].bg(1, 1), 0);
  EXPECT_EQ(screens[0].cursorRow, 2);
  EXPECT_EQ(screens[0].cursorColumn, 1);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(screens[0].rowText(row), "") << row;

  const std::vector<test::TraceEvent> shell = result.events("shell");
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(
      shell[0].detail.rfind("status " + std::to_string(c.shellStatus) + ": /bin/sh ./'TASKRUNACH.BAT'", 0),
      0u)
      << shell[0].detail;
  EXPECT_NE(result.output.find(c.shown), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(kWaitMessage) != std::string::npos, c.waitsForAKey) << result.output;
  if (c.batchFile != nullptr) {
    EXPECT_TRUE(fs::exists(dir / "ran")) << "the batch file runs in the current directory";
  }
}

const BatchCase kBatchCases[] = {
    {"a_message", "touch ran\necho HELLO FROM THE BATCH FILE\n", "HELLO FROM THE BATCH FILE", 0, false},
    {"a_failing_command", "touch ran\necho about to fail\nexit 3\n", "about to fail\n\nPress any key", 3,
     true},
    {"missing", nullptr, "TASKRUNACH.BAT", 2, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, TaskrunaBatch, ::testing::ValuesIn(kBatchCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zo::taskruna
