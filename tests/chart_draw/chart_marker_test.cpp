// The marker line over a drawn chart: movement and its limits, the anchor with its readout and
// traces, the readout rows, and the marker kept from chart to chart.

#include "zo/chart/chart_marker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "draw_fixtures.h"
#include "zo/chart/chart_screen.h"
#include "zo/platform/key_codes.h"
#include "zo/shared/numbers.h"

namespace zo::chart::testing {
namespace {

namespace key = platform::key;
using platform::KeyCode;

std::string pattern(std::string_view form, double value) { return formatPattern(form, value); }

// draw() has to run before press(): it fills picked_, source_ and drawn_, and press() hands the
// last two to handleChartKey. canvas_ and marker_ outlive a single drawing, so a second draw() or
// redraw() meets the marker that the previous chart left behind.
class MarkerTest : public ::testing::Test {
 protected:
  // The bars are loaded once for the whole suite and the tests read them without changing them.
  // Everything that does change sits in ordinary members, which are new for each test.
  static void SetUpTestSuite() { bars_ = new BarWindow(breadthBars(kEnd)); }
  static void TearDownTestSuite() { delete bars_; }

  void draw(char key, int zoom, std::optional<double> periods = std::nullopt) {
    // A fresh pick also starts a fresh menu state, so the count of charts since the zoom begins
    // again here. A test that needs the count to go on calls redraw() instead.
    picked_ = pickChart(*bars_, settings_, key, zoom, periods);
    source_.emplace(ReadoutSource{*bars_, picked_.computed, firstRecordOf(kEnd), settings_.oexDowFactor});
    drawn_ = drawChartScreen(canvas_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
                             chartViewFrom(picked_.menu, settings_, "OEX"), *source_);
  }
  void redraw() {  // the next chart of the run, same menu state
    drawn_ = drawChartScreen(canvas_, marker_, picked_.menu.chartsSinceZoom, picked_.computed,
                             chartViewFrom(picked_.menu, settings_, "OEX"), *source_);
  }
  void press(std::optional<KeyCode> key) { handleChartKey(canvas_, marker_, key, drawn_, *source_); }
  void press(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) press(std::optional<KeyCode>(k));
  }
  // Walks left from the right end, so position must lie between the first position the marker can
  // reach and drawnBars. To reach 200 at zoom 1 it presses End and then Left ten times. The ASSERT
  // at the end leaves this helper but not the calling test.
  void moveTo(int position) {
    press({key::End});
    for (int p = drawn_.drawnBars; p > position; --p) press({key::Left});
    ASSERT_EQ(marker_.markerPos, position);
  }
  // Bars are numbered from 1 and the series from 0: bar 210 is element 209.
  float closeOf(int bar) const { return picked_.computed.closeSeries[static_cast<std::size_t>(bar - 1)]; }
  float valueOf(int bar) const { return picked_.computed.valueSeries[static_cast<std::size_t>(bar - 1)]; }

  static constexpr std::int64_t kEnd = 742;
  static BarWindow* bars_;
  ChartSettings settings_;
  PickedChart picked_;
  std::optional<ReadoutSource> source_;
  platform::GraphicsCanvas canvas_;
  MarkerState marker_;
  DrawnChart drawn_;
};
BarWindow* MarkerTest::bars_ = nullptr;

// The right limit is the number of drawn bars (210, 105 or 70) and the left limit is 13, 7 or 5,
// by zoom. Up and Down move ten bars and stop at a limit: at zoom 3, Home gives 5, Up 15, Down 5,
// and a second Down stays at 5.
TEST_F(MarkerTest, MovementAndItsLimitsInEveryZoom) {
  struct Case {
    int zoom;
    std::vector<KeyCode> keys;
    int position;
  };
  const std::vector<Case> cases = {
      {1, {}, 210},
      {1, {key::Right}, 210},
      {1, {key::Left}, 209},
      {1, {key::Home}, 13},
      {1, {key::Home, key::Left}, 13},
      {1, {key::Home, key::Down}, 13},
      {1, {key::Home, key::Up}, 23},
      {1, {key::Down}, 200},
      {1, {key::Down, key::Up}, 210},
      {1, {key::Home, key::End}, 210},
      {1, {'h', 'M', 'K', 'P'}, 210},  // plain letters never move, even the arrows' scan codes
      {1, {key::PgUp, key::F1}, 210},
      {2, {}, 105},
      {2, {key::Home}, 7},
      {2, {key::Home, key::Left, key::Left}, 7},
      {2, {key::Home, key::End}, 105},
      {3, {}, 70},
      {3, {key::Home}, 5},
      {3, {key::Right, key::Up}, 70},
      {3, {key::Home, key::Up, key::Down, key::Down}, 5},
  };
  for (const Case& c : cases) {
    // The marker left by the case before must not decide where this one starts.
    marker_ = {};
    draw('B', c.zoom);
    for (KeyCode k : c.keys) press({k});
    EXPECT_EQ(marker_.markerPos, c.position) << "zoom " << c.zoom << ", " << c.keys.size() << " keys";
    // A position becomes a pixel column through the bar width, so the right end is x = 630 in each
    // zoom: 3 x 210, 6 x 105 and 9 x 70.
    const int x = drawn_.barWidth * c.position;
    // (Below row 3, whose readout is written over the marker at the left.)
    for (int y = 42; y <= 340; y += 31) EXPECT_EQ(canvas_.pixel(x, y), 3) << x;
  }
}

// Two steps left take the marker from 210 to 208, that is from x = 630 to x = 624. At y = 200 the
// old column must be black again and the new one must have the marker's colour 3.
TEST_F(MarkerTest, TheMarkerMovesWithoutLeavingALine) {
  draw('W', 1);
  press({key::Left, key::Left});
  EXPECT_EQ(canvas_.pixel(630, 200), 0);  // erased where nothing else was drawn
  EXPECT_EQ(canvas_.pixel(624, 200), 3);
}

TEST_F(MarkerTest, ReadoutOfTheLastBarShowsTheEndRecordAndTheBarsNumbers) {
  draw('I', 1, 14.0);
  // Element 209 is bar 210, where a newly drawn chart puts the marker.
  const ThreeDayBar& last = (*bars_)[209];
  EXPECT_TRUE(cellsShow(canvas_, 2, 1, pattern("####", kEnd), 15));
  EXPECT_EQ(cellText(canvas_, 2, 1, 4), " 742");
  EXPECT_TRUE(cellsShow(canvas_, 2, 7, pattern("######", static_cast<double>(last.date)), 15));
  EXPECT_TRUE(cellsShow(canvas_, 2, 14, pattern("####.#", static_cast<double>(closeOf(210))), 15));
  EXPECT_TRUE(cellsShow(canvas_, 2, 21,
                        pattern("####.#", static_cast<double>(picked_.computed.priceAvgSeries[209])), 3));
  EXPECT_TRUE(cellsShow(canvas_, 2, 28, pattern("####.##", static_cast<double>(last.volSum)), 15));
  EXPECT_TRUE(cellsShow(canvas_, 2, 37, pattern("######.###", static_cast<double>(valueOf(210))), 9));
  // With no anchor set, both anchor levels are written as zero in their full width.
  EXPECT_TRUE(cellsShow(canvas_, 2, 48, "P.LN=   0.00", 10));
  EXPECT_TRUE(cellsShow(canvas_, 2, 63, "I.LN=      0.000", 4));
  // Without an anchor the first number is the close itself.
  EXPECT_TRUE(cellsShow(canvas_, 1, 35, pattern("####.#", static_cast<double>(closeOf(210))), 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 45, "  0.0", 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 55, "   0.0", 15));
  // The sign of the distance from the average picks the colour: 10 when the close is above it, 12
  // when below.
  const float aboveAverage = closeOf(210) - picked_.computed.priceAvgSeries[209];
  EXPECT_TRUE(cellsShow(canvas_, 3, 2, pattern("###.##", static_cast<double>(aboveAverage)),
                        aboveAverage > 0 ? 10 : 12));
}

TEST_F(MarkerTest, RecordNumbersCountThreeDaysABar) {
  draw('B', 1);
  press({key::Home});  // bar 13 ends on record 13 x 3 + 113 - 1
  EXPECT_EQ(cellText(canvas_, 2, 1, 4), pattern("####", 13 * 3 + firstRecordOf(kEnd) - 1));
  EXPECT_EQ(cellText(canvas_, 2, 1, 4), " 151");
}

// Zoom 2 shows the last 105 bars, so position 1 is bar 106 and position p is bar 105 + p. Position
// 105 is therefore bar 210, and the leftmost position 7 is bar 112.
TEST_F(MarkerTest, ZoomTwoPosition105MarksBar210) {
  draw('V', 2);
  EXPECT_EQ(marker_.markerPos, 105);
  EXPECT_EQ(markerBarOf(marker_, drawn_), 210);
  EXPECT_EQ(cellText(canvas_, 2, 1, 4), " 742");
  EXPECT_TRUE(cellsShow(canvas_, 2, 37, pattern("######.###", static_cast<double>(valueOf(210))), 4));
  press({key::Home});
  EXPECT_EQ(markerBarOf(marker_, drawn_), 112);
}

TEST_F(MarkerTest, AnchorAtBar200ThenFiveBarsRightShowsTheChange) {
  draw('B', 1);
  moveTo(200);
  press({'a'});
  EXPECT_EQ(marker_.markerPos, 200);  // A does not move
  EXPECT_EQ(marker_.anchorPos, 200);
  EXPECT_EQ(marker_.anchorClose, closeOf(200));
  EXPECT_EQ(marker_.anchorValue, valueOf(200));
  press({key::Right, key::Right, key::Right, key::Right, key::Right});
  ASSERT_EQ(marker_.markerPos, 205);

  const float change = closeOf(205) - closeOf(200);
  // The percentage is relative to the close at the anchor, not to the close under the marker. A
  // rise from 300 to 303 would show 1.0.
  const float percent = change * 100.0f / closeOf(200);
  const float dow = change * settings_.oexDowFactor;
  EXPECT_TRUE(cellsShow(canvas_, 1, 35, pattern("####.#", static_cast<double>(change)), 15))
      << cellText(canvas_, 1, 35, 6);
  EXPECT_TRUE(cellsShow(canvas_, 1, 45, pattern("###.#", static_cast<double>(percent)), 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 55, pattern("####.#", static_cast<double>(dow)), 15));
  // This compares floats exactly, so the expected value must be worked out in float and in the
  // same order: the change first, then the factor.
  EXPECT_EQ(marker_.dowChange, dow);
  EXPECT_TRUE(cellsShow(canvas_, 2, 48, "P.LN= " + pattern("###.##", static_cast<double>(closeOf(200))), 10));
  EXPECT_TRUE(
      cellsShow(canvas_, 2, 63, "I.LN= " + pattern("######.###", static_cast<double>(valueOf(200))), 4));

  // The traces: dotted lines at the anchor's levels, left behind the moving marker. Each key
  // sets points one bar left and right of the marker; the right one lies under the marker
  // line, which the next key erases.
  const int valueY = drawn_.valueYByColumn[200];
  const int closeY = drawn_.closeYByColumn[200];
  ASSERT_GE(valueY, 30);
  ASSERT_LE(closeY, 340);
  // The marker stands at 205 by now. The columns checked, 199 to 203, lie well behind it, so its
  // own line cannot hide a trace point.
  for (int x = 3 * 199; x <= 3 * 203; x += 3) {
    EXPECT_EQ(canvas_.pixel(x, valueY), 12) << x;
    EXPECT_EQ(canvas_.pixel(x, closeY), 10) << x;
  }

  // S drops the anchor without moving the marker: the first number turns back from the change into
  // the close of bar 205.
  press({'s'});
  EXPECT_EQ(marker_.anchorPos, 0);
  EXPECT_TRUE(cellsShow(canvas_, 1, 35, pattern("####.#", static_cast<double>(closeOf(205))), 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 45, "  0.0", 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 55, "   0.0", 15));
  EXPECT_TRUE(cellsShow(canvas_, 2, 48, "P.LN=   0.00", 10));
  // After S the trace points are black: moving on leaves no more traces at the old levels.
  press({key::Right});
  EXPECT_EQ(canvas_.pixel(3 * 206, 0), 0);
}

TEST_F(MarkerTest, TheChangeKeepsTheLastDowChangeWithoutAnAnchorUntilS) {
  draw('B', 1);
  // The anchor is set at bar 209 and the marker then goes back to 210, so the change covers one
  // bar. The capital letters do the same as the small ones in the other tests.
  press({key::Left, 'A', key::Right});
  const float dow = (closeOf(210) - closeOf(209)) * settings_.oexDowFactor;
  EXPECT_EQ(marker_.dowChange, dow);
  press({'S'});
  EXPECT_EQ(marker_.dowChange, 0.0f);
}

// The reverse does not hold: the letters M, K and P have the arrows' scan codes as their character
// codes, yet the movement test shows that they leave the marker in place.
TEST_F(MarkerTest, ExtendedKeysActByTheirLastCharacter) {
  // Del (scan code 83, "S") clears the anchor as S does; F7 (scan code 65, "A") sets it.
  draw('B', 1);
  press({key::Left, key::F7});
  EXPECT_EQ(marker_.anchorPos, 209);
  press({key::Del});
  EXPECT_EQ(marker_.anchorPos, 0);
}

TEST_F(MarkerTest, TheNullKeyOnlyShowsTheReadoutAgain) {
  draw('B', 1);
  press({key::Left});
  // nullopt selects the overload for a single optional key. The braced calls go to the list
  // overload, which cannot carry a null key.
  press(std::nullopt);
  EXPECT_EQ(marker_.markerPos, 209);
  EXPECT_EQ(canvas_.pixel(627, 200), 3);
}

TEST_F(MarkerTest, TheMarkerStaysFromChartToChartUntilANewZoom) {
  draw('B', 1);
  // Home goes to 13 and Up to 23, a place that neither the right end nor the left limit could
  // produce by chance. At zoom 1 it is x = 69.
  press({key::Home, key::Up, 'A'});
  ASSERT_EQ(marker_.markerPos, 23);
  redraw();
  EXPECT_EQ(picked_.menu.chartsSinceZoom, 2);
  EXPECT_EQ(marker_.markerPos, 23);
  EXPECT_EQ(marker_.anchorPos, 0);  // every drawing clears the anchor
  EXPECT_EQ(marker_.anchorClose, 0.0f);
  EXPECT_EQ(marker_.valueTraceColor, 0);
  EXPECT_EQ(canvas_.pixel(69, 200), 3);
  // Choosing the same zoom again is enough: the bar width stays 3, but the menu counts as newly
  // zoomed and the next drawing puts the marker back at 210.
  applyZoom(picked_.menu, 1);
  redraw();
  EXPECT_EQ(marker_.markerPos, 210);
}

TEST_F(MarkerTest, ReadoutsRewrittenInPlaceLeaveNoTraceOfTheOldDigits) {
  draw('I', 1, 14.0);
  // Thirty steps from 210 end at bar 180 and rewrite the readout thirty times. The checks compare
  // whole cells, background included, so a leftover dot of an earlier digit would fail them.
  for (int i = 0; i < 30; ++i) press({key::Left});
  const int bar = 180;
  EXPECT_TRUE(cellsShow(canvas_, 2, 37, pattern("######.###", static_cast<double>(valueOf(bar))), 9));
  EXPECT_TRUE(cellsShow(canvas_, 2, 14, pattern("####.#", static_cast<double>(closeOf(bar))), 15));
  EXPECT_TRUE(cellsShow(canvas_, 1, 35, pattern("####.#", static_cast<double>(closeOf(bar))), 15));
}

// Covers the decision alone, without a canvas or a chart. Leave and Print carry no key, and
// neither does G, whose empty key is still handled. Alt+G is a different code from G and passes
// through unchanged.
TEST(ChartKeys, WaitedKeysAreCheckedFirst) {
  struct Case {
    KeyCode key;
    WaitedKey action;
    std::optional<KeyCode> handled;
  };
  for (const Case& c :
       {Case{'G', WaitedKey::Handle, std::nullopt}, Case{'g', WaitedKey::Handle, std::nullopt},
        Case{key::Esc, WaitedKey::Leave, std::nullopt}, Case{key::AltP, WaitedKey::Print, std::nullopt},
        Case{key::Home, WaitedKey::Handle, key::Home}, Case{'a', WaitedKey::Handle, 'a'},
        Case{key::alt('G'), WaitedKey::Handle, key::alt('G')}}) {
    const WaitedKeyAction action = classifyWaitedKey(c.key);
    EXPECT_EQ(action.action, c.action) << c.key;
    EXPECT_EQ(action.key, c.handled) << c.key;
  }
}

}  // namespace
}  // namespace zo::chart::testing
