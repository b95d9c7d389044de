/*
 * Walks once through the bars from firstBarShown on and draws price, price average and indicator
 * for column k, counted from 1 at the left. A bar's series values become y positions first, and
 * these are carried over as the start of the next bar's connecting lines. The pass also fills the
 * value and close columns from which the marker takes the heights of its traces. Scale, bar width
 * and start columns must already be set in the DrawnChart, and chart.indicator must not be null.
 */
#include "chart_bars.h"

#include <algorithm>
#include <cstddef>

namespace zo::chart {

namespace {

using platform::GraphicsCanvas;

constexpr int kPriceColor = 15;
constexpr int kPriceAverageColor = 3;
constexpr int kValueLineColor = 9;
constexpr int kValuePointColor = 15;
constexpr int kBandColor = 11;
constexpr int kMiddleColor = 7;
constexpr int kSignalColor = 3;
constexpr int kUpVolumeLineColor = 2;
constexpr int kUpVolumePointColor = 10;
constexpr int kDownVolumeLineColor = 4;
constexpr int kDownVolumePointColor = 12;
constexpr int kRoseColor = 2;
constexpr int kFellColor = 12;
constexpr int kUnchangedColor = 7;
// Three rows below y 344, where a volume of 0 falls on the zero-based scale, so even an empty bar
// leaves a short stroke.
constexpr int kVolumeBarBottom = 347;

// The y positions of one bar, and of the bar drawn before it.
struct BarYs {
  int high, low, close, priceAverage, value, signal, middle, lower;
};
struct PreviousYs {
  int value, close, signal;
};

// Bars count from 1 and the series from 0, so bar 0 must not be asked for.
float at(const BarSeries& series, int bar) { return series[static_cast<std::size_t>(bar - 1)]; }

BarYs barYs(const ComputedChart& chart, const ChartScale& scale, int bar) {
  return {scale.priceY(at(chart.highSeries, bar)),   scale.priceY(at(chart.lowSeries, bar)),
          scale.priceY(at(chart.closeSeries, bar)),  scale.priceY(at(chart.priceAvgSeries, bar)),
          scale.valueY(at(chart.valueSeries, bar)),  scale.valueY(at(chart.signalSeries, bar)),
          scale.valueY(at(chart.middleSeries, bar)), scale.valueY(at(chart.lowerSeries, bar))};
}

void drawPricePart(GraphicsCanvas& canvas, DrawingFamily family, int x, const BarYs& ys,
                   const PreviousYs& previous) {
  switch (family) {
    case DrawingFamily::Volume:
      canvas.line(x, ys.low, x, ys.close, kPriceColor);
      break;
    case DrawingFamily::UpAndDownVolume:
      canvas.line(x, previous.close, x, ys.close, kPriceColor);
      break;
    default:
      canvas.line(x, ys.low, x, ys.high, kPriceColor);
      break;
  }
  canvas.point(x + 1, ys.close, kPriceColor);
}

void drawValueLine(GraphicsCanvas& canvas, int x, const BarYs& ys, const PreviousYs& previous,
                   int lineColor) {
  canvas.line(x, previous.value, x, ys.value, lineColor);
  canvas.point(x + 1, ys.value, kValuePointColor);
}

// Green where the close rose against the bar before, light red where it fell.
int volumeColor(const ComputedChart& chart, int bar, int k) {
  const float close = at(chart.closeSeries, bar);
  // The first drawn column is compared with itself and comes out as unchanged, even when an
  // earlier bar exists off screen; this also keeps bar 1 from reading bar 0.
  const float previous = k == 1 ? close : at(chart.closeSeries, bar - 1);
  return close > previous ? kRoseColor : close < previous ? kFellColor : kUnchangedColor;
}

void drawIndicatorPart(GraphicsCanvas& canvas, const ComputedChart& chart, bool volumeBars, int bar, int k,
                       int x, const BarYs& ys, const PreviousYs& previous) {
  switch (chart.indicator->family) {
    case DrawingFamily::General:
      drawValueLine(canvas, x, ys, previous, kValueLineColor);
      break;
    case DrawingFamily::Envelope:
      // The order decides who wins a shared pixel: the value line covers the upper and middle
      // points, and the lower point covers the line.
      canvas.point(x + 1, ys.signal, kBandColor);
      canvas.point(x + 1, ys.middle, kMiddleColor);
      drawValueLine(canvas, x, ys, previous, kValueLineColor);
      canvas.point(x + 1, ys.lower, kBandColor);
      break;
    case DrawingFamily::WithSignal:
      canvas.point(x + 1, ys.signal, kSignalColor);
      drawValueLine(canvas, x, ys, previous, kValueLineColor);
      break;
    case DrawingFamily::Volume: {
      const int color = volumeColor(chart, bar, k);
      if (volumeBars) {
        canvas.line(x, kVolumeBarBottom, x, ys.value, color);
      } else {
        drawValueLine(canvas, x, ys, previous, color);
      }
      break;
    }
    case DrawingFamily::UpAndDownVolume:
      // Up volume arrives as the signal and takes column x, down volume as the value in column x +
      // 1, so the two lines stand side by side.
      canvas.line(x, previous.signal, x, ys.signal, kUpVolumeLineColor);
      canvas.point(x, ys.signal, kUpVolumePointColor);
      canvas.line(x + 1, previous.value, x + 1, ys.value, kDownVolumeLineColor);
      canvas.point(x + 1, ys.value, kDownVolumePointColor);
      break;
  }
}

}  // namespace

void drawBars(GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view, DrawnChart& drawn) {
  const DrawingFamily family = chart.indicator->family;
  const bool volumeBars = isVolumeBars(*chart.indicator, view.periods);
  const int firstBar = std::max<int>(view.firstBarShown, 1);
  PreviousYs previous{};
  for (int bar = firstBar; bar <= kBarCount; ++bar) {
    const int k = bar - firstBar + 1;
    const int x = barX(drawn.barWidth, k);
    const BarYs ys = barYs(chart, drawn.scale, bar);
    drawn.valueYByColumn[static_cast<std::size_t>(k)] = ys.value;
    drawn.closeYByColumn[static_cast<std::size_t>(k)] = ys.close;
    // The first column has no predecessor; starting from its own ys keeps its connecting lines
    // from shooting up to y 0.
    if (k == 1) previous = {ys.value, ys.close, ys.signal};

    if (k > drawn.hiddenBars) drawPricePart(canvas, family, x, ys, previous);
    // Counts columns, not bars: with a price average of 30 the first point is in column 31,
    // whatever firstBarShown is.
    if (k > view.priceAverage) canvas.point(x, ys.priceAverage, kPriceAverageColor);
    if (volumeBars || k > drawn.indicatorStart) {
      drawIndicatorPart(canvas, chart, volumeBars, bar, k, x, ys, previous);
    }
    // Carried on for undrawn columns too, so the first visible line starts at the hidden bar
    // before it.
    previous = {ys.value, ys.close, ys.signal};
  }
}

}  // namespace zo::chart
