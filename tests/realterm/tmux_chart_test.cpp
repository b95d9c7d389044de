// The chart in tmux, which shows no pixels: the probe's chart must appear as Unicode block and
// line symbols across the chart area, its text cells as characters, the marker readout must
// follow a move, and leaving graphics must leave only the second text screen in the pane, with
// the terminal restored when the probe ends.

#include <gtest/gtest.h>

#include <vector>

#include "required_tool.h"
#include "tmux_fixture.h"
#include "x_session.h"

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

class TmuxChart : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun([](const std::string& dir) {
      return PaneRun{.command = "ZO201_COLORS=24bit ZO_PROBE_STATE=" + shellQuote(dir) + "/state " +
                                shellQuote(ZO_REALTERM_PROBE)};
    }));
  }

  bool waitForState(const std::string& state) {
    return waitUntil([&] { return file("state") == state + "\n"; }, 10s);
  }
};

TEST_F(TmuxChart, TheChartAppearsAsBlocksAndLeavingLeavesOnlyTheTextScreen) {
  ASSERT_TRUE(waitForState("text-before")) << session_->capture();
  ASSERT_TRUE(session_->waitForText("PROBE TEXT SCREEN")) << session_->capture();
  session_->sendKeys("g");
  ASSERT_TRUE(waitForState("chart 630 1"));
  const auto chartShown = [&] {
    const auto lines = paneLines(session_->capture());
    if (lines.size() < 25) return false;
    for (int row = 2; row <= 24; ++row) {
      if (chartSymbolCount(lines[static_cast<std::size_t>(row - 1)]) < 2) return false;
    }
    return true;
  };
  ASSERT_TRUE(TmuxSession::waitUntil(chartShown, 10s)) << session_->capture();
  const auto lines = paneLines(session_->capture());
  int symbols = 0;
  for (const std::string& line : lines) symbols += chartSymbolCount(line);
  EXPECT_GT(symbols, 400) << "block symbols across the chart area";
  EXPECT_NE(lines[0].find("3 DAY CHARTS"), std::string::npos) << lines[0];
  EXPECT_NE(lines[24].find("MARKER 630"), std::string::npos) << lines[24];
  EXPECT_EQ(session_->capture().find("PROBE TEXT SCREEN"), std::string::npos);
  // The chart's own colours, not the text screen's.
  const std::string coloured = session_->capture(true);
  EXPECT_NE(coloured.find("38;2;255;255;255"), std::string::npos);  // the white title
  EXPECT_EQ(coloured.find("48;2;0;0;170"), std::string::npos) << "the first screen's blue is left";

  session_->sendKeys("Left");
  ASSERT_TRUE(waitForState("chart 627 2"));
  EXPECT_TRUE(session_->waitForText("MARKER 627")) << session_->capture();

  session_->sendKeys("Escape");
  ASSERT_TRUE(waitForState("text-after"));
  ASSERT_TRUE(session_->waitForText("BACK ON THE TEXT SCREEN")) << session_->capture();
  const auto after = paneLines(session_->capture());
  ASSERT_GE(after.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    const std::string expected = row == 2   ? "    BACK ON THE TEXT SCREEN"
                                 : row == 4 ? "    ESC ENDS THE PROBE"
                                            : "";
    std::string line = after[row];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, expected) << "row " << row + 1;
  }
  EXPECT_EQ(session_->capture(true).find("48;2;0;0;170"), std::string::npos);

  session_->sendKeys("Escape");
  EXPECT_TRUE(waitUntil([&] { return file("exit") == "0\n"; }, 10s)) << file("exit");
  EXPECT_EQ(session_->display("#{alternate_on}"), "0");
  EXPECT_EQ(session_->display("#{cursor_flag}"), "1");
}

}  // namespace
}  // namespace zo::realterm::testing
