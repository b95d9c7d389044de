// TASKRUNA run headless as the built program: its title, the batch file run through the shell
// in the current directory, and a normal end whatever the shell reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "case_runner.h"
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
  test::ProgramCase programCase;
  if (c.batchFile != nullptr) programCase.files["TASKRUNACH.BAT"] = c.batchFile;
  const test::CaseRun run = test::runProgramCase("taskruna", programCase);
  const SessionResult& result = run.result;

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
    EXPECT_TRUE(run.exists("ran")) << "the batch file runs in the current directory";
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

// A batch file that is not a file is refused by name at once, headless as in a terminal: the
// shell would wait on a pipe for ever. A link to a file runs the file.
struct SpecialCase {
  const char* name;
  std::function<void(const fs::path& batchFile)> make;
  const char* shown;  // "" when the batch file runs
};

class TaskrunaSpecialBatch : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(TaskrunaSpecialBatch, IsRefusedByNameAtOnce) {
  const SpecialCase& c = GetParam();
  test::TempDir dir{"zo-taskruna"};
  c.make(dir / "TASKRUNACH.BAT");
  test::SessionSetup setup;
  setup.program = "taskruna";
  setup.workDir = dir.path();
  setup.timeout = std::chrono::seconds(10);
  const auto started = std::chrono::steady_clock::now();
  const SessionResult result = test::runSession(setup);

  ASSERT_FALSE(result.timedOut) << "waited on the batch file";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  const std::vector<test::TraceEvent> shell = result.events("shell");
  ASSERT_EQ(shell.size(), 1u);
  if (std::string(c.shown).empty()) {
    EXPECT_EQ(shell[0].detail.rfind("status 0: /bin/sh ./'TASKRUNACH.BAT'", 0), 0u) << shell[0].detail;
    EXPECT_TRUE(fs::exists(dir / "ran"));
    return;
  }
  EXPECT_EQ(shell[0].detail.rfind("status 126: ", 0), 0u) << shell[0].detail;
  EXPECT_NE(result.output.find(std::string(c.shown) + "\n\nPress any key to continue."), std::string::npos)
      << result.output;
}

const SpecialCase kSpecialCases[] = {
    {"a_pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "TASKRUNACH.BAT is a pipe (FIFO), not a file"},
    {"a_directory", [](const fs::path& p) { fs::create_directory(p); },
     "TASKRUNACH.BAT is a directory, not a file"},
    {"a_link_to_a_device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "TASKRUNACH.BAT is a device, not a file"},
    {"a_link_to_a_file",
     [](const fs::path& p) {
       std::ofstream(p.parent_path() / "batch.sh") << "touch ran\n";
       fs::create_symlink("batch.sh", p);
     },
     ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, TaskrunaSpecialBatch, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zo::taskruna
