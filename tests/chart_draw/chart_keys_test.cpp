// The chart's key loop on a console: keys typed ahead are handled at once, a waited-for ESC
// leaves, Alt+P prints, and the console is in graphics mode exactly while the chart is shown.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "console_fixture.h"
#include "draw_fixtures.h"
#include "zo/chart/chart_screen.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"

namespace zo::chart::testing {
namespace {

namespace key = platform::key;

class ChartKeyLoopTest : public ::testing::Test {
 protected:
  ChartKeyLoopTest()
      : bars_(breadthBars(700)),
        picked_(pickChart(bars_, settings_, 'B', 1)),
        source_{bars_, picked_.computed, firstRecordOf(700), settings_.oexDowFactor} {
    machine_ = std::make_unique<platform::Machine>(platform::Machine{console_.console, canvas_, 0});
  }
  // Shows the chart until ESC; the number of prints.
  int show() {
    int prints = 0;
    showChart(*machine_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
              chartViewFrom(picked_.menu, settings_, "OEX"), source_, [&] {
                EXPECT_TRUE(console_.console.inGraphics());
                EXPECT_EQ(canvas_.pixel(3 * marker_.markerPos, 200), 3);  // the chart is on the screen
                ++prints;
              });
    return prints;
  }

  ChartSettings settings_;
  BarWindow bars_;
  PickedChart picked_;
  ReadoutSource source_;
  test::ConsoleFixture console_;
  platform::GraphicsCanvas canvas_;
  std::unique_ptr<platform::Machine> machine_;
  MarkerState marker_;
};

TEST_F(ChartKeyLoopTest, AWaitedEscLeavesTheGraphicsScreen) {
  console_.keys->addKeys({key::Left, key::Left});
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 208);
  EXPECT_FALSE(console_.console.inGraphics());
  EXPECT_EQ(picked_.menu.chartsSinceZoom, 1);
}

TEST_F(ChartKeyLoopTest, AnEscTypedAheadIsHandledLikeAnyKeyAndDoesNotLeave) {
  console_.keys->addKeys({key::Esc, key::Left});
  console_.keys->addGap();
  console_.keys->addKeys({key::Left});
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 208);
}

TEST_F(ChartKeyLoopTest, AltPWaitedForPrintsAndTheLoopGoesOn) {
  console_.keys->addGap();
  console_.keys->addKeys({key::AltP});
  console_.keys->addGap();
  console_.keys->addKeys({key::Home});
  console_.keys->addGap();
  console_.keys->addKeys({key::AltP});
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  EXPECT_EQ(show(), 2);
  EXPECT_EQ(marker_.markerPos, 13);
}

TEST_F(ChartKeyLoopTest, AltPTypedAheadDoesNotPrint) {
  console_.keys->addKeys({key::AltP});
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
}

TEST_F(ChartKeyLoopTest, AWaitedGIsTheNullKey) {
  console_.keys->addKeys({key::Left});
  console_.keys->addGap();
  console_.keys->addKeys({'G'});
  console_.keys->addGap();
  console_.keys->addKeys({'g', key::Esc});  // the ESC was typed ahead behind the g: handled, not leaving
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 209);
}

TEST_F(ChartKeyLoopTest, LeavesGraphicsOnEveryWayOut) {
  console_.keys->addKeys({key::Right});  // then the keys run out: the fake backend throws
  EXPECT_THROW(show(), test::OutOfKeys);
  EXPECT_FALSE(console_.console.inGraphics());
}

TEST_F(ChartKeyLoopTest, AMissingPrinterLeavesAltPWithoutEffect) {
  console_.keys->addGap();
  console_.keys->addKeys({key::AltP});
  console_.keys->addGap();
  console_.keys->addKeys({key::Esc});
  showChart(*machine_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
            chartViewFrom(picked_.menu, settings_, "OEX"), source_, PrintChart{});
  EXPECT_FALSE(console_.console.inGraphics());
}

}  // namespace
}  // namespace zo::chart::testing
