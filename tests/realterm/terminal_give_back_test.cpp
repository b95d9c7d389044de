// What the terminal is given back on every way out, on a pseudo-terminal where the test plays a
// terminal of 16 colours that answers for its palette and its cursor style (as xterm does), and
// one that answers neither: the PC's palette set for the run and the terminal's own given back
// (OSC 104), the cursor's own style set again; without answers, neither touched.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "pty_probe.h"
#include "term/palette.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

constexpr char kPaletteReset[] = "\x1b]104\x1b\\";
constexpr char kSteadyBlock[] = "\x1b[2 q";

// The terminal's answers to the start-up queries, sent once the device-attributes query came.
void answerTheQueries(PtyProbe& probe, bool answersPaletteAndCursor) {
  const std::string queries = probe.readUntil("\x1b[c", 5s);
  ASSERT_NE(queries.find("\x1b[c"), std::string::npos) << "no device-attributes query";
  std::string answers;
  if (answersPaletteAndCursor) {
    ASSERT_NE(queries.find("\x1b]4;3;?"), std::string::npos) << "no palette query";
    ASSERT_NE(queries.find("\x1bP$q q"), std::string::npos) << "no cursor-style query";
    answers += "\x1b]4;3;rgb:cdcd/cdcd/0000\x1b\\\x1bP1$r2 q\x1b\\";
  }
  answers += "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
  ASSERT_TRUE(probe.send(answers));
}

struct WayOut {
  const char* name;
  int signal;  // 0: the program ends by itself (Esc on both screens)
};

class GivenBack : public ::testing::TestWithParam<WayOut> {};

TEST_P(GivenBack, ThePaletteAndTheCursorStyleAsTheTerminalHadThem) {
  PtyProbe probe({"TERM=xterm", "ZO201_GRAPHICS=symbols"}, 0, 0);
  ASSERT_TRUE(probe.started());
  answerTheQueries(probe, true);
  const std::optional<std::string> shown = probe.step("", "text-before");
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->find(platform::term::pcPaletteSequence()), std::string::npos)
      << "the PC's palette not set";
  EXPECT_EQ(shown->find(kPaletteReset), std::string::npos);
  std::string end;
  int status = 0;
  if (GetParam().signal == 0) {
    ASSERT_TRUE(probe.step("g", "chart 630 1"));
    ASSERT_TRUE(probe.step("\x1b", "text-after"));
    ASSERT_TRUE(probe.send("\x1b"));
  } else {
    probe.signal(GetParam().signal);
  }
  end = probe.readToTheEnd(status);
  if (GetParam().signal == 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
  }
  EXPECT_NE(end.find(kPaletteReset), std::string::npos) << "the terminal's own palette not given back";
  const std::size_t style = end.rfind(" q");
  ASSERT_NE(style, std::string::npos) << "the cursor's style not given back";
  EXPECT_EQ(end.substr(style - 3, 5), kSteadyBlock) << "the last cursor style is not the terminal's own";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GivenBack,
                         ::testing::Values(WayOut{"NormalEnd", 0}, WayOut{"Terminate", SIGTERM},
                                           WayOut{"HangUp", SIGHUP}, WayOut{"Abort", SIGABRT}),
                         [](const ::testing::TestParamInfo<WayOut>& item) {
                           return std::string(item.param.name);
                         });

// A shell command may run a program of the suite, which gives the terminal its own palette
// back at its end: taken back from the command, the terminal gets the PC's again.
TEST(GivenBack, TakenBackFromACommandTheTerminalGetsThePcsPaletteAgain) {
  PtyProbe probe({"TERM=xterm", "ZO201_GRAPHICS=symbols"}, 0, 0);
  ASSERT_TRUE(probe.started());
  answerTheQueries(probe, true);
  ASSERT_TRUE(probe.step("", "text-before"));
  const std::optional<std::string> resumed = probe.step("s", "resumed");
  ASSERT_TRUE(resumed);
  const std::size_t handedOver = resumed->find(kSteadyBlock);
  ASSERT_NE(handedOver, std::string::npos) << "the command runs with the terminal's own cursor style";
  EXPECT_NE(resumed->find(platform::term::pcPaletteSequence(), handedOver), std::string::npos);
  ASSERT_TRUE(probe.send("\x1b"));
  int status = 0;
  probe.readToTheEnd(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(GivenBack, ATerminalThatDoesNotSayKeepsItsPaletteAndCursorStyleUntouched) {
  PtyProbe probe({"TERM=xterm", "ZO201_GRAPHICS=symbols"}, 0, 0);
  ASSERT_TRUE(probe.started());
  answerTheQueries(probe, false);
  const std::optional<std::string> shown = probe.step("", "text-before");
  ASSERT_TRUE(shown);
  const std::optional<std::string> chart = probe.step("g", "chart 630 1");
  ASSERT_TRUE(chart);
  const std::optional<std::string> after = probe.step("\x1b", "text-after");
  ASSERT_TRUE(after);
  ASSERT_TRUE(probe.send("\x1b"));
  int status = 0;
  const std::string all = *shown + *chart + *after + probe.readToTheEnd(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(all.find("\x1b]4;"), std::string::npos) << "a palette set without an answer";
  EXPECT_EQ(all.find("\x1b]104"), std::string::npos);
  EXPECT_EQ(all.find(" q"), std::string::npos) << "a cursor style set that could not be given back";
}

}  // namespace
}  // namespace zo::realterm::testing
