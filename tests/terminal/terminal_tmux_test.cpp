// The terminal backend in a real terminal: the probe program runs in a private tmux server at
// 80x25; the tests type keys into it, read the pane, and check that the terminal is the
// user's again (normal screen, echo and line editing as before) however the program ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::platform::term::testing {
namespace {

using std::chrono::seconds;

// The probe's run in the pane; its terminal modes afterwards are also kept readable in after-a.
PaneRun probeRun(const std::string& dir, const std::string& colours) {
  const std::string q = shellQuote(dir);
  return {.command = "ZO201_COLORS=" + colours + " ZO_PROBE_STTY=" + q + "/during-shell " +
                     shellQuote(ZO_TERM_PROBE) + " " + q + "/pid",
          .afterwards = "stty -a > after-a",
          .endLine = "PROBE-ENDED"};
}

// Whether `stty -a` output lists `flag` switched on (a word of its own, not "-flag").
bool modeOn(const std::string& sttyOutput, const std::string& flag) {
  std::istringstream words(sttyOutput);
  for (std::string word; words >> word;) {
    if (word == flag) return true;
  }
  return false;
}

class TerminalInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override { ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed"); }

  void start(int columns = 80, int rows = 25, const std::string& colours = "16") {
    startPaneRun([&](const std::string& dir) { return probeRun(dir, colours); }, columns, rows);
  }

  void waitForReady() { ASSERT_TRUE(session_->waitForText("READY")) << session_->capture(); }

  void expectKey(const std::string& tmuxKey, int code) {
    session_->sendKeys(tmuxKey);
    EXPECT_TRUE(session_->waitForText("LAST KEY: " + std::to_string(code) + "\n", seconds(5)))
        << tmuxKey << " should give " << code << "\n"
        << session_->capture();
  }

  void expectTerminalRestored() {
    EXPECT_EQ(session_->terminalLeftChanged(), "");
    // No query or title of ours is left as the pane's title (tmux's own is the host name).
    EXPECT_EQ(session_->display("#{pane_title}"), session_->display("#{host}"));
    const std::string modes = file("after-a");
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost"})
      EXPECT_TRUE(modeOn(modes, flag)) << flag;
  }

  int probePid() {
    EXPECT_TRUE(TmuxSession::waitUntil([&] { return !file("pid").empty(); }, seconds(5)));
    return std::stoi(file("pid"));
  }
};

TEST_F(TerminalInTmux, DecodesTheKeysTmuxSendsAndRestoresTheTerminalOnEsc) {
  start();
  waitForReady();
  EXPECT_EQ(session_->display("#{alternate_on}"), "1");
  const struct {
    const char* key;
    int code;
  } keys[] = {
      {"Up", 18432},     {"Down", 20480},    {"Left", 19200},  {"Right", 19712}, {"Home", 18176},
      {"End", 20224},    {"PPage", 18688},   {"NPage", 20736}, {"IC", 20992},    {"DC", 21248},
      {"F1", 15104},     {"F2", 15360},      {"F3", 15616},    {"F4", 15872},    {"F5", 16128},
      {"F6", 16384},     {"F7", 16640},      {"F8", 16896},    {"F9", 17152},    {"F10", 17408},
      {"C-Left", 29440}, {"C-Right", 29696}, {"M-x", 11520},   {"M-p", 6400},    {"M-P", 6400},
      {"Tab", 9},        {"BSpace", 8},      {"Enter", 13},    {"C-q", 17},      {"C-y", 25},
      {"a", 97},         {"Z", 90},
  };
  for (const auto& k : keys) expectKey(k.key, k.code);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

TEST_F(TerminalInTmux, ShowsThePcColoursAnd437CharactersIn16Colours) {
  start(80, 25, "16");
  waitForReady();
  EXPECT_NE(session_->capture().find("╔═╗║╚╝↑↓░█"), std::string::npos);
  const std::string coloured = session_->capture(true);
  // Title: light cyan (11) on blue (1), which the terminal numbers 96 and 44.
  EXPECT_NE(coloured.find("\x1b[96m\x1b[44m ZO TERM PROBE"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[93mGENERATION"), std::string::npos) << coloured;  // yellow 14
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

TEST_F(TerminalInTmux, ShowsThePcPaletteIn24BitColour) {
  start(80, 25, "24bit");
  waitForReady();
  const std::string coloured = session_->capture(true);
  EXPECT_NE(coloured.find("38;2;85;255;255"), std::string::npos) << coloured;  // light cyan
  EXPECT_NE(coloured.find("48;2;0;0;170"), std::string::npos) << coloured;     // blue
  EXPECT_NE(coloured.find("48;2;170;85;0"), std::string::npos) << coloured;    // brown
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

class EndingSignal : public TerminalInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsTheProgramByTheSignal) {
  start();
  waitForReady();
  ASSERT_EQ(::kill(probePid(), GetParam()), 0);
  EXPECT_EQ(waitForExit(), 128 + GetParam());
  expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(TerminatingAndFatal, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                           SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGXFSZ, SIGPROF),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                           return std::string("SIG") + sigabbrev_np(caseInfo.param);
                         });

// What the thread that shows the program's changes cannot draw is the program's failure: it
// reaches the program's own thread (here: its next present), never ends the process unasked.
TEST_F(TerminalInTmux, AFrameTheFollowerCannotDrawFailsOnTheProgramsOwnThread) {
  start();
  waitForReady();
  session_->sendKeys("f");
  EXPECT_EQ(waitForExit(), 3);
  EXPECT_TRUE(session_->waitForText("FOLLOWER FAILURE: it cannot be drawn")) << session_->capture();
  expectTerminalRestored();
}

TEST_F(TerminalInTmux, CtrlCEndsTheProgramWithTheTerminalRestored) {
  start();
  waitForReady();
  session_->sendKeys("C-c");
  EXPECT_EQ(waitForExit(), 130);
  expectTerminalRestored();
}

TEST_F(TerminalInTmux, TooSmallATerminalShowsAMessageAndHoldsTheKeysUntilItGrows) {
  start(60, 20);
  // The message may be broken into lines: compare it with the blanks and line ends evened out.
  auto shownAsOneLine = [&] {
    std::string joined;
    for (char c : session_->capture()) {
      const char d = c == '\n' ? ' ' : c;
      if (!(d == ' ' && !joined.empty() && joined.back() == ' ')) joined += d;
    }
    return joined;
  };
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    return shownAsOneLine().find("Please enlarge the terminal to at least 80 x 24 (now 60 x 20)") !=
           std::string::npos;
  })) << session_->capture();
  EXPECT_EQ(session_->capture().find("READY"), std::string::npos);
  // A key typed now is not acted on while nobody sees the screen; it waits for the screen.
  session_->sendKeys("Up");
  session_->resize(80, 23);
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    return shownAsOneLine().find("(now 80 x 23)") != std::string::npos;
  })) << session_->capture();
  EXPECT_EQ(session_->capture().find("LAST KEY"), std::string::npos) << session_->capture();
  // 80 x 24 is enough: the screen comes, and then the key.
  session_->resize(80, 24);
  EXPECT_TRUE(session_->waitForText("LAST KEY: 18432\n", seconds(5))) << session_->capture();
  EXPECT_EQ(session_->capture().find("Please enlarge"), std::string::npos);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

TEST_F(TerminalInTmux, AShellCommandRunsWithTheTerminalInItsOwnModeAndTheScreenComesBack) {
  start();
  waitForReady();
  session_->sendKeys("s");
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return !file("during-shell").empty(); }, seconds(5)));
  const std::string duringShell = file("during-shell");
  EXPECT_TRUE(modeOn(duringShell, "icanon")) << duringShell;
  EXPECT_TRUE(modeOn(duringShell, "echo")) << duringShell;
  EXPECT_TRUE(session_->waitForText("LAST KEY: 115")) << session_->capture();
  EXPECT_EQ(session_->display("#{alternate_on}"), "1");
  expectKey("F7", 16640);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

TEST_F(TerminalInTmux, TheCanvasReplacesTheTextScreenUntilTheTextScreenReturns) {
  start(80, 25, "24bit");
  waitForReady();
  session_->sendKeys("g");
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return session_->capture().find("READY") == std::string::npos; }))
      << session_->capture();
  const std::string picture = session_->capture(true);
  EXPECT_NE(picture.find("CANVAS"), std::string::npos) << picture;           // text cells stay readable
  EXPECT_NE(picture.find("48;2;0;0;170"), std::string::npos) << picture;     // the blue background
  EXPECT_NE(picture.find("38;2;255;255;85"), std::string::npos) << picture;  // the yellow frame
  session_->sendKeys("Space");
  waitForReady();
  EXPECT_EQ(session_->capture().find("CANVAS"), std::string::npos);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

TEST_F(TerminalInTmux, AProgramSwitchKeepsTheScreenAndTheNextProgramRestoresTheUsersMode) {
  start();
  waitForReady();
  session_->sendKeys("x");
  ASSERT_TRUE(session_->waitForText("GENERATION 2")) << session_->capture();
  EXPECT_EQ(session_->display("#{alternate_on}"), "1");
  expectKey("Down", 20480);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

// Keys typed so quickly that they arrive with the one that switches are the next program's, in
// order; a Ctrl+C among them ends the next program when it comes to it.
TEST_F(TerminalInTmux, KeysTypedAheadOfAProgramSwitchReachTheNextProgram) {
  start();
  waitForReady();
  session_->sendKeys("x Down F2");
  ASSERT_TRUE(session_->waitForText("GENERATION 2")) << session_->capture();
  EXPECT_TRUE(session_->waitForText("KEYS: 20480 15360\n", seconds(5))) << session_->capture();
  session_->sendKeys("x C-c");
  EXPECT_EQ(waitForExit(), 130);
  expectTerminalRestored();
}

// Stopped from a shell with job control, by Ctrl+Z typed (as the terminal's suspend key) or by
// SIGTSTP to its job, the program gives the terminal back; fg brings it back with its screen.
// The pane runs a bash with job control that starts the probe as a job, says when it has the
// terminal again, and brings the job back once Enter is typed. The probe is the job's only
// process, as a program started from a shell is: the shell finds the job stopped only once the
// probe itself stopped (a subshell around it would stop at once, and the shell would write on
// the probe's screen before the probe had given it back).
class StoppedFromAShell : public TerminalInTmux, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppedFromAShell, GivesTheTerminalBackAndFgBringsItBackWithItsScreen) {
  const bool typed = GetParam();
  session_ = std::make_unique<TmuxSession>(
      [](const std::string& dir) {
        const std::string job = "ZO201_COLORS=16 " + shellQuote(ZO_TERM_PROBE) + " pid";
        return "cd " + shellQuote(dir) + " && exec bash --norc --noprofile -c " +
               shellQuote("set -m; stty -g > before; " + job +
                          "; echo SHELL-HAS-THE-TERMINAL; read line; fg; echo $? > exit.tmp; "
                          "stty -g > after; mv exit.tmp exit; exec sleep 600");
      },
      80, 25);
  ASSERT_TRUE(session_->started());
  waitForReady();
  if (typed) {
    session_->sendKeys("C-z");
  } else {
    ASSERT_EQ(::kill(-::getpgid(probePid()), SIGTSTP), 0);  // the job, as the terminal stops it
  }
  EXPECT_TRUE(session_->waitForText("SHELL-HAS-THE-TERMINAL")) << session_->capture();
  EXPECT_EQ(session_->display("#{alternate_on}"), "0");
  EXPECT_EQ(session_->display("#{cursor_flag}"), "1");
  EXPECT_EQ(file("exit"), "");  // stopped, not ended
  session_->sendKeys("Enter");
  EXPECT_TRUE(
      TmuxSession::waitUntil([&] { return session_->display("#{alternate_on}") == "1"; }, seconds(5)));
  waitForReady();
  expectKey("F2", 15360);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_EQ(session_->terminalLeftChanged(), "");
}

INSTANTIATE_TEST_SUITE_P(ByCtrlZOrSignal, StoppedFromAShell, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caseInfo) {
                           return std::string(caseInfo.param ? "CtrlZTyped" : "SIGTSTP");
                         });

// The process's state letter ("T": stopped), its parent, its process group and the group the
// terminal belongs to, as /proc tells them; "" for a process that is gone.
struct ProcessState {
  std::string state;
  int parent = 0, group = 0, terminalGroup = 0;
};
ProcessState processState(int pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  ProcessState found;
  if (nameEnd == std::string::npos) return found;
  std::istringstream fields(stat.substr(nameEnd + 1));
  int session = 0, terminal = 0;
  fields >> found.state >> found.parent >> found.group >> session >> terminal >> found.terminalGroup;
  return found;
}

// Stopped when the shell already holds the terminal (the rest of its job, here the shell script
// that started it, stopped first), the program gives the terminal back all the same, and fg
// brings it back with its screen: it is not left stopped in the foreground, the terminal hung.
TEST_F(TerminalInTmux, StoppedAfterTheRestOfItsJobTheProgramComesBackOnFg) {
  session_ = std::make_unique<TmuxSession>(
      [](const std::string& dir) {
        // With the default actions of the terminal's stop signals, as an interactive shell
        // starts its jobs (a shell script with job control leaves them ignored).
        const std::string job = "env --default-signal=TTOU,TTIN sh -c " + shellQuote("ZO201_COLORS=16 " + shellQuote(ZO_TERM_PROBE) +
                                                      " pid; echo $? > exit.tmp");
        return "cd " + shellQuote(dir) + " && exec bash --norc --noprofile -c " +
               shellQuote("set -m; stty -g > before; " + job +
                          "; echo SHELL-HAS-THE-TERMINAL; read line; fg; stty -g > after; "
                          "mv exit.tmp exit; exec sleep 600");
      },
      80, 25);
  ASSERT_TRUE(session_->started());
  waitForReady();
  const int probe = probePid();
  const int script = processState(probe).parent;
  ASSERT_EQ(::kill(script, SIGTSTP), 0);
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    const ProcessState now = processState(probe);
    return now.terminalGroup != now.group;
  })) << "the shell never took the terminal";
  ASSERT_EQ(::kill(probe, SIGTSTP), 0);
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    return processState(probe).state == "T" && session_->display("#{alternate_on}") == "0";
  })) << "not stopped with the terminal given back\n"
      << session_->capture();
  session_->sendKeys("Enter");
  EXPECT_TRUE(
      TmuxSession::waitUntil([&] { return session_->display("#{alternate_on}") == "1"; }, seconds(5)));
  waitForReady();
  expectKey("F2", 15360);
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_EQ(session_->terminalLeftChanged(), "");
}

// Where no shell could bring it back (the program alone in its pane, its process group
// orphaned), neither Ctrl+Z nor SIGTSTP stops it: it goes on, its screen whole.
TEST_F(TerminalInTmux, AStopWhereNothingCouldContinueTheProgramLeavesItRunning) {
  start();
  waitForReady();
  session_->sendKeys("C-z");
  expectKey("F3", 15616);
  ASSERT_EQ(::kill(probePid(), SIGTSTP), 0);
  expectKey("F2", 15360);
  EXPECT_EQ(session_->display("#{alternate_on}"), "1");
  EXPECT_NE(session_->capture().find("READY"), std::string::npos) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

}  // namespace
}  // namespace zo::platform::term::testing
