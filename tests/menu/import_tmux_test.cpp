// In a real terminal: a new user's empty data directory holding only a CSV file; the Data
// menu's import brings its days in, and the current chart then draws them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::vadoz {
namespace {

using platform::term::testing::PaneRun;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using namespace std::chrono_literals;

// The suite's programs from the build (the menu starts the chart beside it), run in a
// directory that holds nothing but the sample CSV.
const PaneRun menuInEmptyDirectory{
    .command = "ZO201_COLORS=16 " + shellQuote(ZO_VADOZ),
    .prepare =
        "mkdir work && cp " + shellQuote(std::string(ZO_TEST_DATA_DIR) + "/breadth.csv") + " work/nyse.csv",
    .runIn = "work",
    .endLine = "MENU-ENDED"};

class ImportInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(menuInEmptyDirectory));
  }
};

TEST_F(ImportInTmux, TheDataMenusImportBringsACsvIntoAnEmptyDirectoryAndTheChartThenDraws) {
  ASSERT_TRUE(session_->waitForText("MAIN MENU")) << session_->capture();
  session_->sendKeys("M-d");
  ASSERT_TRUE(session_->waitForText("Import days from a file")) << session_->capture();
  session_->sendKeys("Up");
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("1  nyse.csv")) << session_->capture();
  session_->sendKeys("1");
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("IMPORT THESE DAYS INTO BRX.NDX (Y/N)?")) << session_->capture();
  EXPECT_NE(session_->capture().find("742 records would be added, 2012-12-03 to 2015-11-11"),
            std::string::npos);
  session_->sendKeys("y");
  ASSERT_TRUE(session_->waitForText("BRX.NDX: 742 records added, 742 in all")) << session_->capture();

  session_->sendKeys("M-c");
  ASSERT_TRUE(session_->waitForText("Current chart")) << session_->capture();
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("PICK ONE INDICATOR AND TYPE ITS LETTER.", 20s)) << session_->capture();
  session_->sendKeys("i");
  ASSERT_TRUE(session_->waitForText("ENTER NUMBER OF PERIODS")) << session_->capture();
  session_->sendKeys("Enter");
  // The chart's readout: its last record, the 742nd day, and the RSI it draws.
  ASSERT_TRUE(session_->waitForText("<ESC> TO EXIT", 20s)) << session_->capture();
  const std::string chart = session_->capture();
  EXPECT_NE(chart.find("RSI"), std::string::npos) << chart;
  EXPECT_NE(chart.find("742 "), std::string::npos) << chart;
}

}  // namespace
}  // namespace zo::vadoz
