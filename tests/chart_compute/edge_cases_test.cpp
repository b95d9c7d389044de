// The loop's and the indicators' edge cases, and what a bar holds where a quotient has no
// value (a zero divisor never yields an infinite or NaN value).

#include <fenv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chart_compare.h"
#include "fixtures.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/three_day_bars.h"

namespace zo::test {
namespace {

using namespace zo::chart;

// 210 ordinary bars, then changed bar by bar.
BarWindow plainBars(const std::function<void(int, ThreeDayBar&)>& change = {}) {
  // The wobble repeats every 11 bars and takes each value from 0 to 10. Bars 1, 2 and 3 have 4, 8
  // and 1, so they close at 604, 608 and 601. Each high is 2 above the close and each low 2 below.
  // All values are whole numbers small enough to be exact in a float.
  BarWindow bars{};
  for (int b = 1; b <= kBarCount; ++b) {
    ThreeDayBar& bar = bars[static_cast<std::size_t>(b - 1)];
    const float wobble = static_cast<float>((b * 37) % 11);
    bar = ThreeDayBar{static_cast<float>(900000 + b),
                      3000 + 40 * wobble,
                      3500 - 30 * wobble,
                      9000 + wobble,
                      4000 + 10 * wobble,
                      4200 - 10 * wobble,
                      600 + wobble + 2,
                      600 + wobble - 2,
                      600 + wobble};
    // The change runs after the bar is filled in, so a test overrides only the fields it cares
    // about and can build on the ordinary values.
    if (change) change(b, bar);
  }
  return bars;
}

// Builds parameters for a key that findIndicator knows, as its result is used directly. An
// indicator that asks for periods gets the smoothing derived from them, the others the prompt's
// default. Tests that need another smoothing or an unknown key fill in ChartParameters themselves.
ChartParameters params(char key, std::int16_t periods, std::int16_t zoom = 1) {
  const bool asks = findIndicator(key)->asksPeriods();
  return ChartParameters{key, periods, asks ? smoothingFor(periods) : kPromptSmoothing, 0.05f, zoom};
}

// Each call has its own RunState, so no chart made here depends on an earlier one. Tests of the
// carry-over between charts call computeChart with a shared state instead.
ComputedChart compute(const BarWindow& bars, const ChartParameters& p, ChartSettings settings = {}) {
  RunState run;
  return computeChart(bars, settings, p, run);
}

// Takes the bar number from 1, as the tests count bars, and turns it into the index from 0.
float valueAt(const ComputedChart& c, int bar) { return c.valueSeries[static_cast<std::size_t>(bar - 1)]; }

// Covers the value and signal series and the value range, not the price average. A failed ASSERT
// here leaves only this helper, so the calling test goes on.
void expectAllFinite(const ComputedChart& c) {
  for (int b = 1; b <= kBarCount; ++b) {
    const auto at = static_cast<std::size_t>(b - 1);
    ASSERT_TRUE(std::isfinite(c.valueSeries[at]) && std::isfinite(c.signalSeries[at])) << "bar " << b;
  }
  EXPECT_TRUE(std::isfinite(c.valueRange.min) && std::isfinite(c.valueRange.max));
}

// Until 30 closes are there, the average is the close itself. Bar 30 has the first full mean, and
// bar 31 adds its own close and drops that of bar 1.
TEST(PriceAverage, ThirtyBars) {
  const BarWindow bars = plainBars();
  const ComputedChart c = compute(bars, params('B', 1));
  for (int b = 1; b <= 29; ++b)
    EXPECT_EQ(c.priceAvgSeries[static_cast<std::size_t>(b - 1)], bars[static_cast<std::size_t>(b - 1)].close);
  float sum = 0;
  for (int b = 1; b <= 30; ++b) sum = sum + bars[static_cast<std::size_t>(b - 1)].close;
  EXPECT_EQ(c.priceAvgSeries[29], sum / 30.0f);
  EXPECT_EQ(c.priceAvgSeries[30], (sum + bars[30].close - bars[0].close) / 30.0f);
}

TEST(PriceAverage, LengthsOneZeroNegativeAndBeyondTheWindowGiveTheClose) {
  const BarWindow bars = plainBars();
  // 211 is one more than the 210 bars of the window, the shortest length that can never fill.
  for (const std::int16_t n : std::initializer_list<std::int16_t>{1, 0, -5, 211, 500}) {
    ChartSettings settings;
    settings.priceAverage = n;
    const ComputedChart c = compute(bars, params('B', 1), settings);
    for (int b = 1; b <= kBarCount; ++b) {
      const auto at = static_cast<std::size_t>(b - 1);
      ASSERT_EQ(c.priceAvgSeries[at], bars[at].close) << "length " << n << " bar " << b;
    }
  }
}

TEST(Ranges, AllNegativeValuesKeepTheTopAt0Point01) {
  // Declines always exceed advances: the McClellan oscillator stays negative.
  const BarWindow bars = plainBars([](int, ThreeDayBar& bar) { bar.decSum = bar.advSum + 500; });
  const ComputedChart c = compute(bars, params('E', 1));
  // Starts at bar 20, where the range begins to widen at zoom 1. Were lowest to stay at 0, the
  // check below would fail, so the test can't pass on a chart without negative values.
  float lowest = 0;
  for (int b = 20; b <= kBarCount; ++b) lowest = std::min(lowest, valueAt(c, b));
  EXPECT_LT(lowest, 0);
  EXPECT_EQ(c.valueRange.max, kRangeStartMax);
  EXPECT_EQ(c.valueRange.min, lowest);
}

TEST(Ranges, NothingWidensBeforeTheZoomThresholds) {
  struct Case {
    std::int16_t zoom;
    int bar;
    bool widensPrice, widensValue;
  };
  // Each pair of cases puts the spike just before and just on a threshold. At zoom 3 the price
  // range takes in bars from 144 and the value range from 160; at zoom 2 from 109 and 125; at zoom
  // 1 both from 20.
  const Case cases[] = {{3, 143, false, false}, {3, 144, true, false},  {3, 159, true, false},
                        {3, 160, true, true},   {2, 108, false, false}, {2, 109, true, false},
                        {2, 124, true, false},  {2, 125, true, true},   {1, 19, false, false},
                        {1, 20, true, true}};
  for (const Case& c : cases) {
    // A spike in the high and in the volume of one bar only; VOLUME with 1 period is the volume.
    const BarWindow bars = plainBars([&](int b, ThreeDayBar& bar) {
      // Ordinary highs reach at most 612 and volumes 9010, so a maximum of 5000 or 90000 can come
      // only from this bar.
      if (b == c.bar) {
        bar.high = 5000;
        bar.volSum = 90000;
      }
    });
    const ComputedChart chart = compute(bars, params('D', 1, c.zoom));
    // Compares two truth values, so a spike that widens the range too early fails just as one that
    // is missed.
    EXPECT_EQ(chart.priceRange.max == 5000, c.widensPrice) << "zoom " << c.zoom << " bar " << c.bar;
    EXPECT_EQ(chart.valueRange.max == 90000, c.widensValue) << "zoom " << c.zoom << " bar " << c.bar;
  }
}

TEST(Ranges, PriceRangeUsesHighsOnly) {
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    if (b == 100) bar.low = 1;
  });
  const ComputedChart c = compute(bars, params('B', 1));
  // The lowest ordinary high is 602, so a minimum near 1 would mean that the low of bar 100 had
  // been used.
  EXPECT_GT(c.priceRange.min, 500);
}

TEST(Indicators, AdLineStaysAt40000WithEqualAdvancesAndDeclines) {
  // Equal counts make each day's net change 0, so the line keeps its starting level of 40000
  // throughout.
  const BarWindow bars = plainBars([](int, ThreeDayBar& bar) { bar.decSum = bar.advSum; });
  const ComputedChart c = compute(bars, params('B', 1));
  for (int b = 1; b <= kBarCount; ++b) EXPECT_EQ(valueAt(c, b), 40000.0f);
  EXPECT_EQ(c.indicatorLabel, "AD-LINE");
}

TEST(Indicators, Mo1WithOnePeriodIsCappedAt0Point67) {
  const BarWindow bars = plainBars();
  RunState run;
  // Smoothing factors of 1.0 and 0.67 must give the same series with one period. The third chart,
  // with other periods and smoothing, must differ, which shows that the series does respond to its
  // parameters.
  const ComputedChart one = computeChart(bars, {}, ChartParameters{'A', 1, 1.0f, 0.05f, 1}, run);
  const ComputedChart capped = computeChart(bars, {}, ChartParameters{'A', 1, 0.67f, 0.05f, 1}, run);
  const ComputedChart three = computeChart(bars, {}, ChartParameters{'A', 3, 0.5f, 0.05f, 1}, run);
  EXPECT_EQ(one.valueSeries, capped.valueSeries);
  EXPECT_NE(one.valueSeries, three.valueSeries);
}

TEST(Indicators, DetrendLabelCarriesTheShortLength) {
  ChartSettings settings;
  settings.shortDtoAverage = 3;
  EXPECT_EQ(compute(plainBars(), params('L', 20), settings).indicatorLabel, "DTO 3");
  // A damaged short length is used as 1: the short average is the close itself.
  settings.shortDtoAverage = -1;
  const BarWindow bars = plainBars();
  const ComputedChart c = compute(bars, params('L', 20), settings);
  EXPECT_EQ(c.indicatorLabel, "DTO 1");
  expectAllFinite(c);
}

TEST(Indicators, MacdOfConstantClosesIsZero) {
  // With equal closes the short and long averages agree, so their difference and its signal line
  // are exactly 0.
  const BarWindow bars = plainBars([](int, ThreeDayBar& bar) { bar.close = 700; });
  const ComputedChart c = compute(bars, params('H', 1));
  for (int b = 1; b <= kBarCount; ++b) {
    EXPECT_EQ(valueAt(c, b), 0.0f);
    EXPECT_EQ(c.signalSeries[static_cast<std::size_t>(b - 1)], 0.0f);
  }
}

TEST(Indicators, RsiOfRisingAndFallingCloses) {
  const BarWindow rising =
      plainBars([](int b, ThreeDayBar& bar) { bar.close = 100 + static_cast<float>(b); });
  const BarWindow falling =
      plainBars([](int b, ThreeDayBar& bar) { bar.close = 400 - static_cast<float>(b); });
  const ComputedChart up = compute(rising, params('I', 14));
  const ComputedChart down = compute(falling, params('I', 14));
  // Starts at bar 2, because bar 1 has no earlier close to change from. With rises only the index
  // is 100, with falls only it is 0.
  for (int b = 2; b <= kBarCount; ++b) {
    EXPECT_EQ(valueAt(up, b), 100.0f) << b;
    EXPECT_EQ(valueAt(down, b), 0.0f) << b;
  }
}

TEST(Indicators, RateOfChangeIsFlatUntilPeriodsPlusTen) {
  const BarWindow bars = plainBars();
  const ComputedChart c = compute(bars, params('K', 20));
  for (int b = 1; b <= 29; ++b) EXPECT_EQ(valueAt(c, b), 100.0f);
  // Periods plus ten is bar 30 here, and its close is divided by that of bar 10, twenty bars
  // before: 610 x 100 / 607, about 100.49.
  EXPECT_EQ(valueAt(c, 30), bars[29].close * 100.0f / bars[9].close);
}

TEST(Indicators, StochasticsStartAt50) {
  const BarWindow bars = plainBars();
  const ComputedChart c = compute(bars, params('J', 20));
  // With 20 periods, the first 20 bars hold the neutral 50 in both lines, and bar 21 is the first
  // with a computed value.
  for (int b = 1; b <= 20; ++b) {
    EXPECT_EQ(valueAt(c, b), 50.0f);
    EXPECT_EQ(c.signalSeries[static_cast<std::size_t>(b - 1)], 50.0f);
  }
  EXPECT_NE(valueAt(c, 21), 50.0f);
}

TEST(Indicators, QvOscOfAllPositiveAndAllNegativeQuantities) {
  const BarWindow positive = plainBars([](int, ThreeDayBar& bar) { bar.decSum = 0; });
  const BarWindow negative = plainBars([](int, ThreeDayBar& bar) { bar.advSum = 0; });
  const ComputedChart up = compute(positive, params('M', 20));
  const ComputedChart down = compute(negative, params('M', 20));
  for (int b = 2; b <= kBarCount; ++b) {
    // 100 / Su x Su: within a rounding of 100 in single precision.
    EXPECT_FLOAT_EQ(valueAt(up, b), 100.0f) << b;
    EXPECT_EQ(valueAt(down, b), 0.0f) << b;
  }
}

TEST(Indicators, EnvelopeBandsAroundTheAverage) {
  const ComputedChart c = compute(plainBars(), params('C', 1));
  for (std::size_t at = 0; at < 210; ++at) {
    // The band is worked out first and then added or subtracted. The exact comparisons rely on the
    // same rounding steps in the library. For this indicator the signal series holds the upper
    // band.
    const float band = c.middleSeries[at] * 0.05f;
    EXPECT_EQ(c.signalSeries[at], c.middleSeries[at] + band);
    EXPECT_EQ(c.lowerSeries[at], c.middleSeries[at] - band);
  }
}

// Zero divisors: what each bar holds instead of an infinite or undefined value.
TEST(ZeroDivisors, TrinRepeatsThePreviousValueWhenDeclinesOrUpVolumeAreZero) {
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    if (b == 50) bar.decSum = 0;
    if (b == 51) bar.upVolSum = 0;
  });
  const ComputedChart c = compute(bars, params('G', 10));
  expectAllFinite(c);
  EXPECT_EQ(valueAt(c, 50), valueAt(c, 49));
  // Bar 51 is compared with bar 49, since the value is held over two bad bars in a row. Bar 52
  // shows that the calculation then resumes.
  EXPECT_EQ(valueAt(c, 51), valueAt(c, 49));
  EXPECT_NE(valueAt(c, 52), valueAt(c, 51));
}

TEST(ZeroDivisors, DiffusionIndexesRepeatThePreviousValueWithoutIssuesOrVolume) {
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    // Bar 1 lacks both issues and volume and has no previous value to repeat, so it must fall back
    // to 50. Bars 80 and 81 each take away one of the two, which tests the two indicators
    // separately.
    if (b == 1 || b == 80) bar.advSum = bar.decSum = 0;
    if (b == 1 || b == 81) bar.upVolSum = bar.downVolSum = 0;
  });
  const ComputedChart o = compute(bars, params('O', 10));
  const ComputedChart p = compute(bars, params('P', 10));
  expectAllFinite(o);
  expectAllFinite(p);
  EXPECT_EQ(valueAt(o, 1), 50.0f);
  EXPECT_EQ(valueAt(o, 80), valueAt(o, 79));
  EXPECT_EQ(valueAt(p, 1), 50.0f);
  EXPECT_EQ(valueAt(p, 81), valueAt(p, 80));
}

TEST(ZeroDivisors, RsiStochasticsAndQvOscOfAFlatMarketHold50) {
  // Equal prices leave RSI without changes and the stochastics without a range, while equal
  // advances and declines leave QV-OSC without a net quantity. Each of the three divisors is
  // therefore 0 from the first bar, and 50 must hold throughout.
  const BarWindow flat = plainBars([](int, ThreeDayBar& bar) {
    bar.close = bar.high = bar.low = 650;
    bar.decSum = bar.advSum;
    bar.downVolSum = bar.upVolSum;
  });
  for (char key : {'I', 'J', 'M'}) {
    const ComputedChart c = compute(flat, params(key, 14));
    expectAllFinite(c);
    for (int b = 1; b <= kBarCount; ++b) ASSERT_EQ(valueAt(c, b), 50.0f) << key << " bar " << b;
  }
}

TEST(ZeroDivisors, RsiAndStochasticsRepeatAfterTheMarketGoesFlat) {
  // Moving closes up to bar 100, flat afterwards.
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    // The last change of close is the step to 777 at bar 101. A window of 14 changes ending at bar
    // 115 covers 102 to 115 and so no longer contains it.
    if (b > 100) bar.close = 777;
  });
  const ComputedChart rsi = compute(bars, params('I', 14));
  const ComputedChart sto = compute(bars, params('J', 14));
  expectAllFinite(rsi);
  expectAllFinite(sto);
  // From bar 115 on the RSI window has no change at all: it repeats its last value.
  for (int b = 116; b <= kBarCount; ++b) EXPECT_EQ(valueAt(rsi, b), valueAt(rsi, 115));
  // From bar 114 on the stochastic window is flat: the raw value stays, %K converges to it.
  EXPECT_EQ(valueAt(sto, kBarCount), valueAt(sto, kBarCount - 1));
}

TEST(ZeroDivisors, RateOfChangeRepeatsThePreviousValueAfterAZeroClose) {
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    // With 20 periods, the close of bar 60 is the divisor at bar 80, which must repeat bar 79. Bar
    // 81 divides by bar 61 and moves again.
    if (b == 60) bar.close = 0;
  });
  const ComputedChart c = compute(bars, params('K', 20));
  expectAllFinite(c);
  EXPECT_EQ(valueAt(c, 80), valueAt(c, 79));
  EXPECT_NE(valueAt(c, 81), valueAt(c, 80));
}

TEST(ZeroDivisors, EveryIndicatorOnAllZeroBarsStaysFinite) {
  const BarWindow zeros{};
  for (const IndicatorInfo& info : indicatorTable()) {
    for (const std::int16_t periods : std::initializer_list<std::int16_t>{1, 14, 50}) {
      SCOPED_TRACE(std::string(1, info.key) + " periods " + std::to_string(periods));
      const ComputedChart c = compute(zeros, params(info.key, periods));
      expectAllFinite(c);
      // The helper above does not look at the price average, so it is checked here.
      for (std::size_t at = 0; at < 210; ++at) ASSERT_TRUE(std::isfinite(c.priceAvgSeries[at]));
    }
  }
}

TEST(ZeroDivisors, NoIndicatorDividesByZeroEvenWithTrapsEnabled) {
  // With the traps on, a division by zero or an invalid operation would stop the test.
  const BarWindow zeros{};
  // Prices and total volume are not 0 in this window, unlike in the first, so the calculations get
  // past the price divisors and reach those made of issues and of up and down volume.
  const BarWindow flat = plainBars([](int, ThreeDayBar& bar) {
    bar.close = bar.high = bar.low = 650;
    bar.advSum = bar.decSum = bar.upVolSum = bar.downVolSum = 0;
  });
  // Enabled only after both windows are built, so that the traps cover the chart calculations and
  // their checks. This call is a glibc extension, not standard C++.
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  for (const BarWindow* bars : {&zeros, &flat}) {
    for (const IndicatorInfo& info : indicatorTable()) {
      const ComputedChart c = compute(*bars, params(info.key, 14));
      expectAllFinite(c);
    }
  }
  // The trap mask belongs to the thread and would stay on for later tests in the same process.
  fedisableexcept(FE_DIVBYZERO | FE_INVALID);
}

TEST(ModifiedObv, TheSmoothedFlowCarriesOverToTheNextChartOfTheRun) {
  const std::vector<DailyRecord> records = breadthRecords();
  const ReferenceBars refBars = referenceBars(records, 742);
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", records);
  const BarWindow bars = loadBars(DailyFile(dir / "BRX.NDX"), 742);

  // One state is shared by all three charts below, and that sharing is what the test is about.
  RunState run;
  const ChartParameters w = params('W', 1);
  const ComputedChart first = computeChart(bars, {}, w, run);
  EXPECT_NE(run.modifiedObvFlow, 0.0f);
  const float flowAfterFirst = run.modifiedObvFlow;
  computeChart(bars, {}, params('I', 14), run);  // other indicators leave the flow alone
  EXPECT_EQ(run.modifiedObvFlow, flowAfterFirst);
  const ComputedChart second = computeChart(bars, {}, w, run);

  // The reference keeps its flow in this variable, which both calls update, just as run does for
  // the library. The reference charts must therefore be computed in the same order, first and then
  // second.
  float flow = 0;
  ReferenceInput in;
  in.key = 'W';
  const ReferenceChart refFirst = referenceChart(refBars, in, flow);
  const ReferenceChart refSecond = referenceChart(refBars, in, flow);
  EXPECT_TRUE(matchesReference(first, refFirst));
  EXPECT_TRUE(matchesReference(second, refSecond));
  // The bars and parameters are the same both times, so only the flow carried over can make the
  // two series differ.
  EXPECT_NE(first.valueSeries, second.valueSeries);
  EXPECT_TRUE(sameBits(run.modifiedObvFlow, flow));

  // A fresh run starts from a flow of 0 again.
  RunState fresh;
  EXPECT_EQ(computeChart(bars, {}, w, fresh).valueSeries, first.valueSeries);
}

TEST(ModifiedObv, PriceAndVolumeTogetherAddOrSubtract) {
  // Bar 2 rises with more up volume, bar 3 falls with more down volume.
  const BarWindow bars = plainBars([](int b, ThreeDayBar& bar) {
    bar.close = b == 2 ? 610.0f : b == 3 ? 590.0f : 600.0f;
    bar.upVolSum = b == 3 ? 100.0f : 200.0f;
    bar.downVolSum = b == 3 ? 200.0f : 100.0f;
  });
  const ComputedChart c = compute(bars, params('W', 1));
  EXPECT_EQ(valueAt(c, 1), 20000.0f);
  EXPECT_GT(valueAt(c, 2), valueAt(c, 1));
  // Compares the steps, not the levels: the flow is smoothed, so part of the rise at bar 2 may
  // still be in it at bar 3. The step into bar 3 only has to be smaller than the one before.
  EXPECT_LT(valueAt(c, 3) - valueAt(c, 2), valueAt(c, 2) - valueAt(c, 1));
}

TEST(ComputeChart, UnknownKeysAreRefused) {
  RunState run;
  // The parameters are written out because params would look the key up first. Both a letter that
  // is no indicator and the zero character must be refused.
  EXPECT_THROW(computeChart(plainBars(), {}, ChartParameters{'R', 1, 0.4f, 0.05f, 1}, run),
               std::invalid_argument);
  EXPECT_THROW(computeChart(plainBars(), {}, ChartParameters{0, 1, 0.4f, 0.05f, 1}, run),
               std::invalid_argument);
}

}  // namespace
}  // namespace zo::test
