// A whole run of PLOTRIX through the in-memory console backend: start-up, the chart window,
// charts computed from the menu, and the way out.

#include <gtest/gtest.h>

#include "plotrix_fixture.h"
#include "zo/plotrix/plotrix.h"

namespace zo::plotrix::testing {
namespace {

class PlotrixRunTest : public PlotrixScreenTest {
 protected:
  void SetUp() override {
    PlotrixScreenTest::SetUp();
    writeDailyFile("BRX.NDX", 700);
  }
  std::string leaveFor(int handOver) {
    try {
      runPlotrix(machine(handOver));
    } catch (const platform::ProgramSwitchRequest& request) {
      return request.programFile;
    } catch (const test::OutOfKeys&) {
      return "(out of keys)";
    }
    return "(returned)";
  }
};

TEST_F(PlotrixRunTest, ChartsReturnToTheMenuWithTheirParametersInTheHeader) {
  // Every indicator once, zoom 2 on the way, each chart left with a waited-for ESC, then N.
  type("680\r");
  for (const char* pick : {"a75\r", "b", "c\r", "d\r", "e", "f", "g\r", "h", "z2i\r", "j\r", "k\r", "l\r",
                           "m\r", "o\r", "p\r", "q", "v\r", "w"}) {
    type(pick);
    waitBeforeNextKey();
    press(platform::key::Esc);
  }
  type("n");
  EXPECT_EQ(leaveFor(3), "VADOZ.EXE");
  EXPECT_TRUE(anyScreenHolds("PREV.: #=  680  CH= A %=  .05  P.AVE=  30  I.AVE.=  50  SC=  .6  ZM=  1"));
  EXPECT_TRUE(anyScreenHolds("PREV.: #=  680  CH= I %=  .05  P.AVE=  30  I.AVE.=  20  SC=  .6  ZM=  2"));
  EXPECT_TRUE(anyScreenHolds("PREV.: #=  680  CH= W %=  .05  P.AVE=  30  I.AVE.=  20  SC=  .6  ZM=  2"));
  EXPECT_EQ(row(rowHolding("YOU PICKED CHART  N")), "YOU PICKED CHART  N");
  EXPECT_EQ(loadUserMemo().lastRecord, 680);
  EXPECT_EQ(loadUserMemo().printerType, "L");
}

TEST_F(PlotrixRunTest, LeavingFromTheFirstPromptKeepsTheMemo) {
  type("0\r");
  EXPECT_EQ(leaveFor(3), "VADOZ.EXE");
  EXPECT_EQ(loadUserMemo(), memo_);
}

}  // namespace
}  // namespace zo::plotrix::testing
