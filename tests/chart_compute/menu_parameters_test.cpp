// The menu's parameter rules: default periods, limits, smoothing, percentage, zoom.

#include "zo/chart/menu_parameters.h"

#include <gtest/gtest.h>

#include "zo/chart/chart_settings.h"

namespace zo::test {
namespace {

using namespace zo::chart;

// Sets just the two lengths that default periods depend on; the other settings keep their initial
// values.
ChartSettings settingsWith(std::int16_t shortAverage, std::int16_t longAverage) {
  ChartSettings s;
  s.shortAverage = shortAverage;
  s.longAverage = longAverage;
  return s;
}

// A and D take half the short average with ties to even: 5 gives 2, 7 gives 4, 3 gives 2. A short
// average of 1 gives 0, which is returned as it is and raised to 1 only when the periods are
// resolved.
TEST(MenuParameters, DefaultPeriodsPerLetter) {
  struct Case {
    char key;
    std::int16_t shortAverage, longAverage, expected;
  };
  const Case cases[] = {
      {'A', 10, 20, 5},  {'A', 5, 20, 2},   {'A', 7, 20, 4},   {'D', 5, 20, 2},   {'D', 3, 20, 2},
      {'A', 1, 20, 0},   {'G', 10, 20, 10}, {'O', 9, 20, 9},   {'P', 9, 20, 9},   {'I', 10, 14, 14},
      {'J', 10, 21, 21}, {'K', 10, 20, 20}, {'L', 10, 20, 20}, {'M', 10, 20, 20}, {'V', 10, 33, 33},
      {'B', 10, 20, 0},  {'C', 10, 20, 0},  {'E', 10, 20, 0},  {'H', 10, 20, 0},  {'W', 10, 20, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultPeriods(*findIndicator(c.key), settingsWith(c.shortAverage, c.longAverage)), c.expected)
        << c.key << " short " << c.shortAverage;
  }
}

// The order of the rules shows in the cases: 0.4 rounds to 0 and takes the default, while -1 is
// not zero and is raised to 1. The limit must apply before narrowing to 16 bits: -40000 would wrap
// to 25536 and come out as 50 instead of 1.
TEST(MenuParameters, TypedPeriodsAreResolved) {
  struct Case {
    double typed;
    std::int16_t fallback, expected;
  };
  // clang-format off
  const Case cases[] = {
      {0, 14, 14},     {7, 14, 7},    {50, 14, 50},  {51, 14, 50}, {75, 14, 50},
      {32767, 14, 50}, {1e9, 14, 50}, {-1, 14, 1},   {-3, 14, 1},  {-40000, 14, 1},
      {2.5, 14, 2},    {3.5, 14, 4},  {0.4, 14, 14}, {0, 0, 1},  // a default of 0 (short average 1 halved)
                                                                 // still gives at least 1 period
      {0, 75, 50},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(resolvePeriods(c.typed, c.fallback), c.expected) << c.typed;
}

TEST(MenuParameters, SmoothingIsTwoOverPeriodsPlusOneInSinglePrecision) {
  for (const std::int16_t p : std::initializer_list<std::int16_t>{1, 2, 3, 9, 10, 14, 20, 50}) {
    const float expected = 2.0f / static_cast<float>(p + 1);
    EXPECT_EQ(smoothingFor(p), expected);
  }
  // With one period the weight is 1, so an average simply follows its input.
  EXPECT_EQ(smoothingFor(1), 1.0f);
}

// The limit must reach all outputs of a pick alike, so the text shown, the periods and the
// smoothing of 2 / 51 agree. The lower-case key is stored as the table's capital.
TEST(MenuParameters, SeventyFivePeriodsBecomeFiftyForHeaderAndChart) {
  MenuState menu;
  beginKeyPrompt(menu);
  pickIndicator(menu, *findIndicator('i'), ChartSettings{}, {75.0, std::nullopt});
  EXPECT_EQ(menu.indicatorKey, 'I');
  EXPECT_EQ(menu.periods, 50);
  // The blank stands where a minus sign would go.
  EXPECT_EQ(menu.paramText, " 50");
  EXPECT_EQ(menu.smoothing, 2.0f / 51.0f);
  const ChartParameters p = chartParameters(menu);
  EXPECT_EQ(p.key, 'I');
  EXPECT_EQ(p.periods, 50);
  EXPECT_EQ(p.smoothing, 2.0f / 51.0f);
}

TEST(MenuParameters, EmptyPeriodsTakeTheDefaultAndMo1OffersTwoFromFive) {
  MenuState menu;
  // Empty braces leave both answers open; half of 5 is 2.5, which rounds to 2 and gives smoothing
  // 2 / 3.
  pickIndicator(menu, *findIndicator('A'), settingsWith(5, 20), {});
  EXPECT_EQ(menu.periods, 2);
  EXPECT_EQ(menu.paramText, " 2");
  EXPECT_EQ(menu.smoothing, 2.0f / 3.0f);
}

TEST(MenuParameters, IndicatorsWithoutPeriodsKeepTheLastPeriodsAndThePromptSmoothing) {
  MenuState menu;
  pickIndicator(menu, *findIndicator('I'), ChartSettings{}, {14.0, std::nullopt});
  beginKeyPrompt(menu);
  pickIndicator(menu, *findIndicator('B'), ChartSettings{}, {});
  EXPECT_EQ(menu.periods, 14);
  EXPECT_EQ(menu.smoothing, kPromptSmoothing);
  EXPECT_EQ(menu.paramText, "");
}

// One menu goes through all the picks, so each step depends on the state left by the one before
// and the order matters.
TEST(MenuParameters, EnvelopePercent) {
  ChartSettings settings;
  settings.envelopeFraction = 0.05f;
  MenuState menu;
  EXPECT_EQ(menu.envelopePercent, 0.0f);
  // The first pick of any letter replaces the start value 0.
  pickIndicator(menu, *findIndicator('B'), settings, {});
  EXPECT_EQ(menu.envelopePercent, 0.05f);
  // C with an empty answer takes envelopeFraction; a typed value is used as typed.
  pickIndicator(menu, *findIndicator('C'), settings, {});
  EXPECT_EQ(menu.envelopePercent, 0.05f);
  // The text has no zero before the decimal point.
  EXPECT_EQ(menu.paramText, " .05");
  pickIndicator(menu, *findIndicator('C'), settings, {std::nullopt, 0.1f});
  EXPECT_EQ(menu.envelopePercent, 0.1f);
  EXPECT_EQ(menu.paramText, " .1");
  // ... and survives to the next chart.
  pickIndicator(menu, *findIndicator('H'), settings, {});
  // A typed percentage stays in force and does not fall back to the 0.05 of the settings when
  // another letter is picked.
  EXPECT_EQ(menu.envelopePercent, 0.1f);
  EXPECT_EQ(chartParameters(menu).envelopePercent, 0.1f);
  EXPECT_EQ(menu.paramText, "");
}

// Digits above 3 count as 3, and 0 or a key that is no digit counts as 1. The character code alone
// does not decide: 'x' has a higher code than '3' yet gives mode 1.
TEST(MenuParameters, ZoomKeys) {
  struct Case {
    int key;
    std::int16_t mode, firstBar;
  };
  const Case cases[] = {{'1', 1, 1}, {'2', 2, 106}, {'3', 3, 141}, {'9', 3, 141}, {'4', 3, 141},
                        {'0', 1, 1}, {'x', 1, 1},   {' ', 1, 1},   {27, 1, 1},    {15104, 1, 1}};
  for (const Case& c : cases) {
    MenuState menu;
    // Starts away from zero so that the reset by applyZoom can be seen.
    menu.chartsSinceZoom = 5;
    applyZoom(menu, zoomModeFromKey(c.key));
    EXPECT_EQ(menu.zoomMode, c.mode) << c.key;
    EXPECT_EQ(menu.firstBarShown, c.firstBar) << c.key;
    EXPECT_EQ(menu.chartsSinceZoom, 0);
    EXPECT_EQ(chartParameters(menu).zoomMode, c.mode);
  }
}

// Ties go to the even neighbour: 30.5 and 2.5 go down to 30 and 2, but 9.5 goes up to 10. The
// factor and the two fractions pass through unrounded.
TEST(ChartSettingsFromDefaults, WholeNumberItemsRoundHalvesToEven) {
  const ChartDefaults defaults{30.5f, 8.5f, 2.5f, 20.4f, 9.5f, .07f, .65f};
  const ChartSettings s = chartSettingsFrom(defaults);
  EXPECT_EQ(s.priceAverage, 30);
  EXPECT_EQ(s.oexDowFactor, 8.5f);
  EXPECT_EQ(s.shortDtoAverage, 2);
  EXPECT_EQ(s.longAverage, 20);
  EXPECT_EQ(s.shortAverage, 10);
  EXPECT_EQ(s.envelopeFraction, .07f);
  EXPECT_EQ(s.obOsFraction, .65f);
}

// Lengths below 1 act as 1, since a length serves as a divisor: 0 would break a plain average and
// -1 the weight 2 / (length + 1).
TEST(ChartSettingsFromDefaults, DamagedLengthsAreUsedAsOne) {
  ChartSettings s;
  for (const std::int16_t damaged : std::initializer_list<std::int16_t>{0, -1, -7}) {
    s.priceAverage = damaged;
    s.shortDtoAverage = damaged;
    EXPECT_EQ(effectivePriceAverage(s), 1);
    EXPECT_EQ(effectiveShortDtoAverage(s), 1);
  }
  s.priceAverage = 30;
  s.shortDtoAverage = 3;
  EXPECT_EQ(effectivePriceAverage(s), 30);
  EXPECT_EQ(effectiveShortDtoAverage(s), 3);
}

}  // namespace
}  // namespace zo::test
