#pragma once
// One chart's computation: one pass over the 210 bars, oldest first, running the price
// average and the chosen indicator's step, storing the per-bar series and widening the two
// scale ranges.

#include <array>
#include <cstdint>
#include <string>

#include "zo/chart/chart_settings.h"
#include "zo/chart/indicators.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"

namespace zo::chart {

// State that survives from chart to chart for the whole run of the program.
struct RunState {
  float modifiedObvFlow = 0;  // the smoothed flow of MODIFIED OBV, never reset
};

constexpr float kRangeStartMin = 150000.0f;
constexpr float kRangeStartMax = 0.01f;

struct ScaleRange {
  float min = kRangeStartMin;
  float max = kRangeStartMax;
  friend bool operator==(const ScaleRange&, const ScaleRange&) = default;
};

// The first bar numbers whose high and value widen the ranges, per zoom mode.
struct WideningStart {
  std::int16_t price;
  std::int16_t value;
};
WideningStart wideningStartFor(std::int16_t zoomMode);  // 1: 20/20, 2: 109/125, 3: 144/160

// A series indexed by bar: bar b is element b - 1.
using BarSeries = std::array<float, kBarCount>;

struct ComputedChart {
  const IndicatorInfo* indicator = nullptr;
  std::string indicatorLabel;
  BarSeries closeSeries{};
  BarSeries lowSeries{};
  BarSeries priceAvgSeries{};
  BarSeries highSeries{};
  BarSeries valueSeries{};
  BarSeries signalSeries{};  // 0 for indicators without a second line
  BarSeries middleSeries{};  // C only; 0 otherwise
  BarSeries lowerSeries{};   // C only; 0 otherwise
  ScaleRange priceRange;     // widened by highSeries
  ScaleRange valueRange;     // widened by valueSeries (VOLUME with 1 period: the drawing sets min 0)
};

// Runs the chart of parameters.key. Starts from the per-chart reset (ranges, price-average
// sum, every step's state); only runState carries over. An unknown key throws
// std::invalid_argument.
//
// Bars whose indicator value is undefined hold, by design:
// - RSI and QV OSC.: bar 1 holds 50; a bar whose window sums to zero holds the previous value;
// - TRIN, A-D and U-D DIFF. INDEX: a bar whose quotient has a zero divisor leaves the average
//   unchanged, so the bar repeats the previous value;
// - STOCHASTICS: a window of equal closes repeats the previous raw value before smoothing;
// - RATE OF CHANGE: an earlier close of 0 repeats the previous value.
// No value of the series is ever infinite or NaN through a division.
ComputedChart computeChart(const BarWindow& bars, const ChartSettings& settings,
                           const ChartParameters& parameters, RunState& runState);

}  // namespace zo::chart
