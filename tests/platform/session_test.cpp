// End-to-end runs of a small platform program through the session runner: the program frame
// (switch, end, error report), the shell, traps, polls, graphics snapshots.

#include "session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "zo/platform/headless_backend.h"

namespace zo::test {
namespace {

// Each test feeds a script of keys to the zoprobe program and checks what the finished session
// left: recorded screens, named events, exit status, output text and files. run() fills a
// SessionSetup, hands it to runSession and returns the result, so the assertions never look at a
// live program. One script serves the whole session, across program switches too. The directory
// belongs to the test, not to the run: two run() calls in one test share it.
class ProbeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, the test name keeps the
    // tests of one process apart.
    workDir_ = std::filesystem::temp_directory_path() /
               ("zo-probe-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a killed run may have left this very directory; a stale
    // shell.out in it could satisfy a later test. Removing a path that does not exist is no error.
    std::filesystem::remove_all(workDir_);
  }
  void TearDown() override { std::filesystem::remove_all(workDir_); }

  SessionResult run(const std::string& keys, int handOver = 0,
                    std::vector<std::pair<std::string, std::string>> environment = {}) {
    SessionSetup setup;
    setup.program = "zoprobe";
    setup.binDir = ZO_TEST_BIN_DIR;
    setup.workDir = workDir_;
    setup.keys = keys;
    setup.handOverValue = handOver;
    setup.environment = std::move(environment);
    setup.timeout = std::chrono::seconds(30);
    SessionResult result = runSession(setup);
    // EXPECT, because gtest's ASSERT macros need a function returning void. After a timeout the
    // result still goes back, and the caller's own checks add to the report.
    EXPECT_FALSE(result.timedOut);
    return result;
  }
  std::string fileText(const std::string& name) const {
    return test::fileBytes(workDir_ / name);
  }

  std::filesystem::path workDir_;
};

TEST_F(ProbeSession, TheHandOverValueIsTheFirstArgument) {
  // With no keys the session ends at the probe's first wait, a line prompt, and reports that with
  // a status of its own.
  const SessionResult result = run("", 3);
  EXPECT_EQ(result.exitStatus, platform::kEndOfScriptStatus);
  EXPECT_EQ(result.lastScreen().rowText(1), "PROBE 3");
  EXPECT_EQ(result.lastScreen().wait, "line");
}

TEST_F(ProbeSession, ASwitchStartsTheSiblingWithTheHandOverValueAndTheScriptGoesOn) {
  // Three programs share this script: the first takes SWITCH and hands over 7, the second takes
  // RESTART and hands over 0, the third takes END.
  const SessionResult result = run("SWITCH<Enter>RESTART<Enter>END<Enter>");
  EXPECT_EQ(result.switches(), (std::vector<std::string>{"zoprobe.exe", "ZOPROBE.EXE"}));
  const std::vector<TraceEvent> switches = result.events("switch");
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0].detail, "zoprobe.exe 7");
  EXPECT_EQ(switches[1].detail, "ZOPROBE.EXE 0");
  EXPECT_TRUE(result.anyScreenShows("PROBE 7"));
  EXPECT_EQ(result.exitStatus, 5);  // END in the third program
  EXPECT_EQ(result.events("exit").back().detail, "5");
}

TEST_F(ProbeSession, ATrappedKeyInATypedLineSwitchesAfterEnter) {
  const SessionResult result = run("AB<F10>C<Enter>");
  ASSERT_EQ(result.switches().size(), 1u);
  EXPECT_EQ(result.events("switch")[0].detail, "ZOPROBE.EXE 9");
  // The line was fully typed and shown before the trap acted.
  const std::vector<TraceScreen> screens = result.screens();
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(screens.back().rowText(1), "PROBE 9");
}

TEST_F(ProbeSession, ASwitchToAMissingProgramIsAClearError) {
  // The start fails, so there must be an error event but no switch event.
  const SessionResult result = run("MISSING<Enter>");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(result.switches().empty());
  ASSERT_EQ(result.events("error").size(), 1u);
  EXPECT_NE(result.events("error")[0].detail.find("NOSUCH.EXE"), std::string::npos);
  EXPECT_NE(result.output.find("cannot start NOSUCH.EXE"), std::string::npos);
}

TEST_F(ProbeSession, AFailingFileOperationGivesTheErrorReportOnScreenAndStandardError) {
  const SessionResult result = run("FAIL<Enter>");
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = "ZOPROBE: open BRX.NDX: No such file or directory";
  EXPECT_NE(result.output.find(report), std::string::npos) << result.output;
  EXPECT_TRUE(result.lastScreen().contains(report));
  // The event must be the report and nothing else; the output and the screen are only searched for
  // it, since they may hold other text.
  ASSERT_EQ(result.events("error").size(), 1u);
  EXPECT_EQ(result.events("error")[0].detail, report);
}

TEST_F(ProbeSession, TheShellRunsTheCommandAndReportsItsStatus) {
  // Status 3 rather than 0, so that a lost status cannot pass for a good one. The relative file
  // name also shows that the command ran in the work directory.
  const SessionResult result = run("SHELL<Enter>");
  EXPECT_EQ(fileText("shell.out"), "ran\n");
  ASSERT_EQ(result.events("shell").size(), 1u);
  EXPECT_EQ(result.events("shell")[0].detail, "status 3: echo ran > shell.out; exit 3");
  EXPECT_TRUE(result.lastScreen().contains("SHELL 3"));
}

TEST_F(ProbeSession, TonesAndBeepsAreEvents) {
  const SessionResult result = run("TONE<Enter>");
  ASSERT_EQ(result.events("tone").size(), 1u);
  EXPECT_EQ(result.events("tone")[0].detail, "999 1");
  EXPECT_EQ(result.events("beep").size(), 1u);
}

TEST_F(ProbeSession, APollingLoopSeesTypeAheadAndKeysAfterIdle) {
  const SessionResult typeAhead = run("POLL<Enter><Space>");
  EXPECT_TRUE(typeAhead.lastScreen().contains("SPACE SEEN"));
  // The loop must pass over x and y and go on to the space.
  const SessionResult idle = run("POLL<Enter><Idle>xy<Space>");
  EXPECT_TRUE(idle.lastScreen().contains("SPACE SEEN"));
  EXPECT_EQ(idle.exitStatus, platform::kEndOfScriptStatus);
}

TEST_F(ProbeSession, APollingLoopWithNoKeysLeftEndsTheSession) {
  const SessionResult result = run("POLL<Enter>");
  EXPECT_EQ(result.exitStatus, platform::kEndOfScriptStatus);
  EXPECT_EQ(result.lastScreen().wait, "poll");
  EXPECT_EQ(result.events("end-of-script").size(), 1u);
}

TEST_F(ProbeSession, APauseEndsEarlyOnAKeyThatStaysPending) {
  // 107 is the character code of k: the key that cut the pause short can still be read afterwards.
  EXPECT_TRUE(run("PAUSE<Enter>k").lastScreen().contains("PAUSE KEY 107"));
  EXPECT_TRUE(run("PAUSE<Enter>").lastScreen().contains("PAUSE RAN OUT"));
}

TEST_F(ProbeSession, TheCanvasIsWrittenAsAPngAtAWaitInGraphicsMode) {
  const SessionResult result = run("GRAPHICS<Enter>");
  const std::vector<TraceEvent> canvas = result.events("canvas");
  ASSERT_EQ(canvas.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(canvas[0].detail)) << canvas[0].detail;
  const std::vector<TraceScreen> screens = result.screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_TRUE(screens.back().graphics);
  EXPECT_EQ(screens.back().png, canvas[0].detail);
}

TEST_F(ProbeSession, TheScriptedPrinterStatusReachesTheProgram) {
  // The environment sets the first status; the script then makes printer 1 ready between the two
  // questions, so the first number goes from 24 to 144 while the second stays.
  const SessionResult result =
      run("STATUS<Enter><Printer 1 ready>STATUS<Enter>", 0, {{"ZO201_PRINTER_STATUS", "1=fault"}});
  EXPECT_TRUE(result.anyScreenShows("STATUS 24 144"));
  EXPECT_TRUE(result.lastScreen().contains("STATUS 144 144"));
}

}  // namespace
}  // namespace zo::test
