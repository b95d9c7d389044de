// The chart's key loop on a console: keys typed ahead are handled at once, a waited-for ESC
// leaves, Alt+P prints, and the console is in graphics mode exactly while the chart is shown.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "draw_fixtures.h"
#include "fake_backend.h"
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
    auto backend = std::make_unique<test::FakeBackend>(record_);
    backend_ = backend.get();
    console_ = std::make_unique<platform::TextConsole>(std::move(backend));
    machine_ = std::make_unique<platform::Machine>(platform::Machine{*console_, canvas_, 0});
  }
  // Shows the chart until ESC; the number of prints.
  int show() {
    int prints = 0;
    showChart(*machine_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
              chartViewFrom(picked_.menu, settings_, "OEX"), source_, [&] {
                EXPECT_TRUE(console_->inGraphics());
                EXPECT_EQ(canvas_.pixel(3 * marker_.markerPos, 200), 3);  // the chart is on the screen
                ++prints;
              });
    return prints;
  }

  ChartSettings settings_;
  BarWindow bars_;
  PickedChart picked_;
  ReadoutSource source_;
  test::FakeBackend::Record record_;
  test::FakeBackend* backend_ = nullptr;
  std::unique_ptr<platform::TextConsole> console_;
  platform::GraphicsCanvas canvas_;
  std::unique_ptr<platform::Machine> machine_;
  MarkerState marker_;
};

TEST_F(ChartKeyLoopTest, AWaitedEscLeavesTheGraphicsScreen) {
  backend_->addKeys({key::Left, key::Left});
  backend_->addGap();
  backend_->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 208);
  EXPECT_FALSE(console_->inGraphics());
  EXPECT_EQ(picked_.menu.chartsSinceZoom, 1);
}

TEST_F(ChartKeyLoopTest, AnEscTypedAheadIsHandledLikeAnyKeyAndDoesNotLeave) {
  backend_->addKeys({key::Esc, key::Left});
  backend_->addGap();
  backend_->addKeys({key::Left});
  backend_->addGap();
  backend_->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 208);
}

TEST_F(ChartKeyLoopTest, AltPWaitedForPrintsAndTheLoopGoesOn) {
  backend_->addGap();
  backend_->addKeys({key::AltP});
  backend_->addGap();
  backend_->addKeys({key::Home});
  backend_->addGap();
  backend_->addKeys({key::AltP});
  backend_->addGap();
  backend_->addKeys({key::Esc});
  EXPECT_EQ(show(), 2);
  EXPECT_EQ(marker_.markerPos, 13);
}

TEST_F(ChartKeyLoopTest, AltPTypedAheadDoesNotPrint) {
  backend_->addKeys({key::AltP});
  backend_->addGap();
  backend_->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
}

TEST_F(ChartKeyLoopTest, AWaitedGIsTheNullKey) {
  backend_->addKeys({key::Left});
  backend_->addGap();
  backend_->addKeys({'G'});
  backend_->addGap();
  backend_->addKeys({'g', key::Esc});  // the ESC was typed ahead behind the g: handled, not leaving
  backend_->addGap();
  backend_->addKeys({key::Esc});
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(marker_.markerPos, 209);
}

TEST_F(ChartKeyLoopTest, LeavesGraphicsOnEveryWayOut) {
  backend_->addKeys({key::Right});  // then the keys run out: the fake backend throws
  EXPECT_THROW(show(), test::OutOfKeys);
  EXPECT_FALSE(console_->inGraphics());
}

TEST_F(ChartKeyLoopTest, AMissingPrinterLeavesAltPWithoutEffect) {
  backend_->addGap();
  backend_->addKeys({key::AltP});
  backend_->addGap();
  backend_->addKeys({key::Esc});
  showChart(*machine_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
            chartViewFrom(picked_.menu, settings_, "OEX"), source_, PrintChart{});
  EXPECT_FALSE(console_->inGraphics());
}

}  // namespace
}  // namespace zo::chart::testing
