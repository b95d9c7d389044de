// A program switch in a real terminal with a SIGTERM in its narrowest window: after the exec,
// before the new program has set its signal handlers. strace holds the new program right
// after its exec (delay_exit) to widen the window; the SIGTERM sent then must wait, blocked,
// until the handlers are set, and then end the program with the terminal restored.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using term::testing::PaneRun;
using term::testing::shellQuote;
using term::testing::tmuxAvailable;
using term::testing::TmuxProgramTest;
using term::testing::TmuxSession;

bool straceAvailable() { return std::system("strace -V >/dev/null 2>&1") == 0; }

std::string procFile(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The signal mask of a line of /proc/PID/status ("SigBlk:\t0000000000004000").
std::uint64_t maskOf(const std::string& status, const std::string& field) {
  const std::size_t at = status.find(field + ":");
  if (at == std::string::npos) return 0;
  return std::stoull(status.substr(at + field.size() + 1), nullptr, 16);
}

bool has(std::uint64_t mask, int sig) { return (mask >> (sig - 1)) & 1; }

// The probe program runs under strace, which delays the return of the second exec it sees
// (strace's own start of the shell is not counted; the shell starts the probe): the probe's
// switch to itself with hand-over value 7.
const PaneRun switchRun{
    .command =
        "ZO201_COLORS=16 strace -qq -o strace.log -e trace=execve "
        "-e inject=execve:delay_exit=1500000:when=2 sh -c 'echo $$ > pid; exec ./zoprobe'",
    .prepare = "cp " + shellQuote(ZO_PROBE) + " zoprobe",
    .endLine = "PROGRAM-ENDED"};

class SwitchInTmux : public TmuxProgramTest {};

TEST_F(SwitchInTmux, ASigtermRightAfterTheExecWaitsForTheHandlersAndTheTerminalIsRestored) {
  ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
  ZO_REQUIRE_TOOL(straceAvailable(), "strace is not installed");
  ASSERT_NO_FATAL_FAILURE(startPaneRun(switchRun));
  ASSERT_TRUE(session_->waitForText("COMMAND?")) << session_->capture();
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return !file("pid").empty(); }, seconds(5)));
  const int pid = std::stoi(file("pid"));
  session_->sendKeys("SWITCH Enter");
  // The exec is done once the process shows the new program's arguments; strace holds it there.
  ASSERT_TRUE(TmuxSession::waitUntil(
      [&] {
        return procFile(pid, "cmdline") == std::string(
                                               "zoprobe\0"
                                               "7\0",
                                               10);
      },
      seconds(5)))
      << session_->capture();
  const std::string status = procFile(pid, "status");
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP})
    EXPECT_TRUE(has(maskOf(status, "SigBlk"), sig)) << "signal " << sig << " not held across the exec\n"
                                                    << status;
  ASSERT_EQ(::kill(pid, SIGTERM), 0);

  EXPECT_EQ(waitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED", seconds(5))) << session_->capture();
  EXPECT_EQ(session_->terminalLeftChanged(), "");
  EXPECT_EQ(session_->display("#{wrap_flag}"), "1") << "autowrap left off";
  EXPECT_NE(file("strace.log").find("DELAYED"), std::string::npos) << "the exec was not held\n"
                                                                   << file("strace.log");
}

}  // namespace
}  // namespace zo::platform
