/*
 * Computes one chart in a single pass over the bar window: it looks up the indicator, builds a
 * fresh step from the parameters and feeds it the bars in ascending order. The price average and
 * the step's outputs for a bar land at the same index of the chart's series, while the two scale
 * ranges grow from a bar chosen by the zoom mode. Both the step and the price average carry
 * running state, so bars can't be skipped or reordered. The run state belongs to the caller and
 * outlives the call, so an indicator can carry a value into the next chart.
 */
#include "zo/chart/compute_chart.h"

#include <cfloat>
#include <stdexcept>
#include <string>

#include "zo/shared/numbers.h"

namespace zo::chart {

// Each float operation must round to single precision, as the chart values are defined.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not be evaluated in higher precision");

namespace {

void widen(ScaleRange& range, float value) {
  if (value > range.max) range.max = value;
  if (value < range.min) range.min = value;
}

// The simple moving average of the close over n bars; before bar n, the close itself.
class PriceAverage {
 public:
  PriceAverage(const BarWindow& bars, std::int16_t n) : bars_(bars), n_(n) {}

  // Keeps a running sum instead of adding n closes again. With n = 3, bars 1 and 2 add to the sum
  // but return their own close, bar 3 divides the first full sum with nothing leaving, and bar 4
  // drops bar 1.
  float advance(std::int16_t i, float close) {
    if (i < n_) {
      sum_ = sum_ + close;
      return close;
    }
    const int leavingBar = i - n_;
    const float leaving = leavingBar >= 1 ? bars_[static_cast<std::size_t>(leavingBar - 1)].close : 0.0f;
    sum_ = sum_ + close - leaving;
    return sum_ / static_cast<float>(n_);
  }

 private:
  const BarWindow& bars_;
  std::int16_t n_;
  float sum_ = 0;
};

std::string labelOf(const IndicatorInfo& indicator, std::int16_t shortDtoAverage) {
  std::string label(indicator.label);
  if (indicator.labelHasShortLength) label += freeFormatText(static_cast<float>(shortDtoAverage));
  return label;
}

}  // namespace

// The first bars that count towards the price and value scales. In mode 2 drawing starts at bar
// 106, yet highs before bar 109 and values before bar 125 don't stretch the ranges.
WideningStart wideningStartFor(std::int16_t zoomMode) {
  switch (zoomMode) {
    case 2:
      return {109, 125};
    case 3:
      return {144, 160};
    default:
      return {20, 20};
  }
}

ComputedChart computeChart(const BarWindow& bars, const ChartSettings& settings,
                           const ChartParameters& parameters, RunState& runState) {
  const IndicatorInfo* indicator = findIndicator(parameters.key);
  // A menu without a pick has key 0, which matches no row and ends here.
  if (indicator == nullptr) {
    throw std::invalid_argument(std::string("no indicator has the key '") + parameters.key + "'");
  }
  const std::int16_t shortDtoAverage = effectiveShortDtoAverage(settings);
  const StepSetup setup{parameters.periods, parameters.smoothing, parameters.envelopePercent, shortDtoAverage,
                        &runState};
  const auto step = indicator->makeStep(setup);
  PriceAverage priceAverage(bars, effectivePriceAverage(settings));
  const WideningStart widenFrom = wideningStartFor(parameters.zoomMode);

  ComputedChart chart;
  chart.indicator = indicator;
  chart.indicatorLabel = labelOf(*indicator, shortDtoAverage);
  // Makes the price change of bar 1 zero.
  float previousClose = bars[0].close;
  for (std::int16_t i = 1; i <= kBarCount; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const ThreeDayBar& bar = bars[at];
    const BarInputs inputs{.i = i,
                           .advSum = bar.advSum,
                           .decSum = bar.decSum,
                           .volSum = bar.volSum,
                           .upVol100 = bar.upVolSum * 100.0f,
                           .downVol100 = bar.downVolSum * 100.0f,
                           .high = bar.high,
                           .low = bar.low,
                           .close = bar.close,
                           .priceChange = bar.close - previousClose,
                           .bars = &bars};
    chart.priceAvgSeries[at] = priceAverage.advance(i, bar.close);
    const BarOutputs out = step->advance(inputs);
    chart.closeSeries[at] = bar.close;
    chart.lowSeries[at] = bar.low;
    chart.highSeries[at] = bar.high;
    chart.valueSeries[at] = out.value;
    chart.signalSeries[at] = out.signal;
    chart.middleSeries[at] = out.middle;
    chart.lowerSeries[at] = out.lower;
    if (i >= widenFrom.price) widen(chart.priceRange, bar.high);
    if (i >= widenFrom.value) widen(chart.valueRange, out.value);
    previousClose = bar.close;
  }
  return chart;
}

}  // namespace zo::chart
