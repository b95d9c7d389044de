// The real chart program in tmux, which shows no pixels: PLOTRIX on a demo installation goes
// from its indicator menu to the RSI chart, which must appear as block symbols over the chart
// area with its readout rows as text; the marker's moves must change the readout; ESC must bring
// back the indicator menu with nothing of the chart left; N must switch to the main menu, whose
// ESC ends the run with the terminal the user's again.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo_installation.h"
#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;
using platform::term::testing::chartSymbolCount;
using platform::term::testing::paneLines;
using platform::term::testing::PaneRun;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using platform::term::testing::TmuxSession;

constexpr int kRows = 25;
constexpr const char* kMenuTitle = "CHOOSE WHICH INDICATOR TO DISPLAY";

// The pane's rows, all of them.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines = paneLines(text);
  lines.resize(kRows);
  return lines;
}

// The background colour numbers (SGR 40-49, 100-107) that the visible characters of a
// `capture-pane -e` text are drawn on; colours carry over from line to line.
std::set<int> backgroundsOfCharacters(const std::string& capture) {
  std::set<int> found;
  int background = 49;
  for (std::size_t i = 0; i < capture.size();) {
    if (capture[i] == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::istringstream parameters(capture.substr(i + 2, end - i - 2));
        bool any = false;
        for (std::string part; std::getline(parameters, part, ';');) {
          any = true;
          const int n = part.empty() ? 0 : std::stoi(part);
          if (n == 0) background = 49;
          if ((n >= 40 && n <= 49) || (n >= 100 && n <= 107)) background = n;
        }
        if (!any) background = 49;
      }
      i = end + 1;
    } else {
      if (capture[i] != '\n') found.insert(background);
      ++i;
    }
  }
  return found;
}

// Runs PLOTRIX (current chart) in the demo directory with the 16 standard colours; the session's
// own directory gets the terminal modes before and after and the exit status of the run. With
// `withoutChafa`, block symbols are chosen (as in xterm) and libchafa cannot be loaded: a file of
// its name that is no library comes first on the library path.
PaneRun plotrixRun(const std::string& sessionDir, const std::string& demoDir, bool withoutChafa) {
  const std::string s = shellQuote(sessionDir);
  return {.command =
              (withoutChafa ? "XTERM_VERSION='XTerm(379)' LD_LIBRARY_PATH=" + s + "/lib " : std::string()) +
              "ZO201_COLORS=16 " + shellQuote(ZO_PLOTRIX) + " 1",
          .prepare = withoutChafa ? "mkdir -p lib && echo 'not a library' > lib/libchafa.so.0" : "",
          .runIn = demoDir,
          .endLine = "PLOTRIX-ENDED"};
}

class PlotrixTmux : public TmuxProgramTest {
 protected:
  virtual bool withoutChafa() const { return false; }
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    demo_ = std::make_unique<DemoInstallation>();
    ASSERT_TRUE(demo_->ready()) << demo_->error();
    const std::string demoDir = demo_->directory();
    ASSERT_NO_FATAL_FAILURE(startPaneRun(
        [&](const std::string& dir) { return plotrixRun(dir, demoDir, withoutChafa()); }, 80, kRows));
  }
  void TearDown() override {
    session_.reset();  // the tmux server ends before the demo's files go
    demo_.reset();
  }

  std::vector<std::string> lines() { return linesOf(session_->capture()); }
  bool waitForLines(const std::function<bool(const std::vector<std::string>&)>& done) {
    return TmuxSession::waitUntil([&] { return done(lines()); }, 10s);
  }

  std::unique_ptr<DemoInstallation> demo_;
};

bool chartShown(const std::vector<std::string>& rows) {
  if (rows[1].rfind(std::to_string(kDemoLastRecord) + " ", 0) != 0) return false;
  for (int row = 4; row <= kRows; ++row) {
    if (chartSymbolCount(rows[static_cast<std::size_t>(row - 1)]) < 2) return false;
  }
  return true;
}

TEST_F(PlotrixTmux, TheRsiChartShowsAsSymbolsItsReadoutFollowsTheMarkerAndEscReturnsACleanMenu) {
  ASSERT_TRUE(session_->waitForText("PICK ONE INDICATOR AND TYPE ITS LETTER.")) << session_->capture();
  ASSERT_TRUE(session_->waitForText("???")) << session_->capture();
  const std::vector<std::string> menu = lines();
  EXPECT_EQ(menu[2], kMenuTitle);
  EXPECT_EQ(chartSymbolCount(session_->capture()), 0);

  session_->sendKeys("i");
  ASSERT_TRUE(session_->waitForText("ENTER NUMBER OF PERIODS")) << session_->capture();
  session_->sendKeys("Enter");  // RSI's own periods
  ASSERT_TRUE(waitForLines(chartShown)) << session_->capture();
  const std::vector<std::string> chart = lines();
  EXPECT_GT(chartSymbolCount(session_->capture()), 400) << "symbols across the chart area";
  EXPECT_EQ(chart[0].rfind("OEX", 0), 0u) << chart[0];
  EXPECT_NE(chart[0].find("RSI"), std::string::npos) << chart[0];
  EXPECT_NE(chart[0].find("<ESC> TO EXIT"), std::string::npos) << chart[0];
  EXPECT_NE(chart[1].find("P.LN="), std::string::npos) << chart[1];
  EXPECT_NE(chart[1].find("I.LN="), std::string::npos) << chart[1];
  EXPECT_EQ(session_->capture().find(kMenuTitle), std::string::npos) << "the menu is left under the chart";

  // The marker starts on the last bar: Right stays there, Left goes one bar (three trading
  // days) back, Right returns to the first readout.
  session_->sendKeys("Left");
  const std::string before = std::to_string(kDemoLastRecord - 3) + " ";
  ASSERT_TRUE(waitForLines([&](const auto& rows) { return rows[1].rfind(before, 0) == 0; }))
      << session_->capture();
  EXPECT_NE(lines()[0], chart[0]) << "the price readout did not follow the marker";
  session_->sendKeys("Right");
  ASSERT_TRUE(waitForLines([&](const auto& rows) { return rows[1] == chart[1]; })) << session_->capture();
  EXPECT_EQ(lines()[0], chart[0]);

  session_->sendKeys("Escape");
  // The menu as first drawn, but for its header (row 2), which now names the chart just shown.
  const auto menuBack = [&](const std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (row != 1 && rows[row] != menu[row]) return false;
    }
    return true;
  };
  EXPECT_TRUE(waitForLines(menuBack)) << session_->capture();
  const std::string after = session_->capture();
  const std::vector<std::string> back = linesOf(after);
  EXPECT_EQ(chartSymbolCount(after), 0) << "symbols of the chart are left:\n" << after;
  EXPECT_NE(back[1].find("CH= I"), std::string::npos) << "the header names the chart just shown: " << back[1];
  for (std::size_t row = 0; row < back.size(); ++row) {
    if (row == 1) continue;
    EXPECT_EQ(back[row], menu[row]) << "row " << row + 1;
  }
  EXPECT_EQ(backgroundsOfCharacters(session_->capture(true)), std::set<int>{44})
      << "only the menu's blue under its text:\n"
      << session_->capture(true);

  session_->sendKeys("N");
  // The main menu's own screen (the indicator menu names it too, so its title is not enough).
  const auto mainMenuShown = [&] {
    const std::string pane = session_->capture();
    return pane.find("ZO201 MARKET BREADTH ANALYSIS") != std::string::npos &&
           pane.find("Esc: leave for the command prompt") != std::string::npos &&
           pane.find(kMenuTitle) == std::string::npos;
  };
  ASSERT_TRUE(TmuxSession::waitUntil(mainMenuShown, 10s)) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_TRUE(session_->waitForText("PLOTRIX-ENDED")) << session_->capture();
  EXPECT_EQ(session_->terminalLeftChanged(), "");
}

class PlotrixTmuxWithoutChafa : public PlotrixTmux {
 protected:
  bool withoutChafa() const override { return true; }
};

// libchafa is loaded when the first chart in block symbols is drawn, by the program or by the
// thread that shows what it writes: either way a library that will not load ends the run with
// the platform's error report naming it, and the terminal is the user's again.
TEST_F(PlotrixTmuxWithoutChafa, AChartInBlockSymbolsEndsWithTheErrorReportNamingTheLibrary) {
  ASSERT_TRUE(session_->waitForText("PICK ONE INDICATOR AND TYPE ITS LETTER.")) << session_->capture();
  ASSERT_TRUE(session_->waitForText("???")) << session_->capture();
  session_->sendKeys("b");
  EXPECT_EQ(waitForExit(), 1);
  EXPECT_TRUE(session_->waitForText("PLOTRIX-ENDED")) << session_->capture();
  EXPECT_NE(session_->capture().find("libchafa.so.0"), std::string::npos) << session_->capture();
  EXPECT_EQ(session_->terminalLeftChanged(), "");
}

}  // namespace
}  // namespace zo::realterm::testing
