/*
 * Builds the chart picture in layers, where later drawing covers earlier: the cleared canvas, the
 * price grid, the frame, the titles, the reference lines and last the bars. drawChart first
 * derives the whole geometry from zoom, periods and ranges, because the layers share its scale and
 * drawBars reads its widths and start columns. The filled DrawnChart is returned so that marker
 * and readout can work on the same positions without computing them again.
 */
#include "zo/chart/chart_drawing.h"

#include <string>
#include <utility>

#include "chart_bars.h"
#include "zo/shared/numbers.h"

namespace zo::chart {

namespace {

using platform::GraphicsCanvas;

constexpr int kGridColor = 8;
constexpr int kGridLabelColor = 9;
constexpr int kFrameColor = 7;
constexpr int kTitleColor = 15;
constexpr int kLabelColor = 9;
constexpr int kExitKeyColor = 12;
constexpr int kReferenceColor = 13;
constexpr int kMiddleSpacing = 9;
constexpr int kBandSpacing = 15;

// Ten lines from the minimum upwards, each labelled at the left; the maximum gets none.
void drawPriceGrid(GraphicsCanvas& canvas, const ComputedChart& chart, const ChartScale& scale, float step) {
  // j = 10 is the minimum, labelled in text row 13, and j = 1 is the minimum plus nine steps in
  // row 4. With a range of 300 to 400 the labels run from 300 to 390.
  for (int j = 10; j >= 1; --j) {
    const float price = chart.priceRange.min + static_cast<float>(10 - j) * step;
    canvas.text(j + 3, 1, formatPattern("###.#", static_cast<double>(price)), kGridLabelColor);
    const int y = scale.priceY(price);
    canvas.line(40, y, platform::kCanvasWidth - 1, y, kGridColor);
  }
}

void drawTitles(GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view, float step) {
  canvas.text(1, 1, view.priceLabel, kTitleColor);
  canvas.text(1, 8, chart.indicatorLabel, kLabelColor);
  canvas.text(1, 16, view.paramText, kLabelColor);
  canvas.text(1, 22, "S= " + formatPattern("###.#", static_cast<double>(step)), kTitleColor);
  canvas.text(1, 65, "<", kTitleColor);
  canvas.text(1, 66, "ESC", kExitKeyColor);
  canvas.text(1, 69, "> TO EXIT", kTitleColor);
  canvas.text(22, 2, "3 DAY", kTitleColor);
  canvas.text(23, 2, "CHARTS", kTitleColor);
}

void dottedRow(GraphicsCanvas& canvas, int y, int spacing) {
  for (int x = 1; x < platform::kCanvasWidth; x += spacing) canvas.point(x, y, kReferenceColor);
}

struct ReferenceYs {
  int middle;
  int upper;
  int lower;
};

ReferenceYs automaticReferenceYs(const ScaleRange& range, const ChartScale& scale, float obOsFraction) {
  const float middle = (range.max + range.min) / 2.0f;
  const float upperLevel = range.max - (range.max - middle) * (1.0f - obOsFraction);
  const int middleY = scale.valueY(middle);
  const int upperY = scale.valueY(upperLevel);
  return {middleY, upperY, 2 * middleY - upperY};
}

void drawReferenceLines(GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view,
                        const ChartScale& scale) {
  const IndicatorInfo& indicator = *chart.indicator;
  ReferenceYs ys{};
  switch (indicator.referenceLines) {
    // Leaves before the dotted rows, which would otherwise be drawn with the zeros in ys.
    case ReferenceLines::None:
      return;
    case ReferenceLines::Fixed:
      ys = {scale.valueY(indicator.referenceMiddle), scale.valueY(indicator.referenceUpper),
            scale.valueY(indicator.referenceLower)};
      break;
    case ReferenceLines::Automatic:
      // Takes the range as drawn, not chart.valueRange, so the lines agree with the scale when
      // VOLUME with 1 period starts at 0.
      ys = automaticReferenceYs(drawnValueRange(chart, view.periods), scale, view.obOsFraction);
      break;
  }
  dottedRow(canvas, ys.middle, kMiddleSpacing);
  dottedRow(canvas, ys.upper, kBandSpacing);
  dottedRow(canvas, ys.lower, kBandSpacing);
}

}  // namespace

ChartView chartViewFrom(const MenuState& menu, const ChartSettings& settings, std::string priceLabel) {
  ChartView view;
  view.zoomMode = menu.zoomMode;
  view.firstBarShown = menu.firstBarShown;
  view.periods = menu.periods;
  view.paramText = menu.paramText;
  view.priceLabel = std::move(priceLabel);
  view.priceAverage = settings.priceAverage;
  view.obOsFraction = settings.obOsFraction;
  return view;
}

// Needs chart.indicator to be set, as it is dereferenced here and in the layers.
DrawnChart drawChart(GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view) {
  DrawnChart drawn;
  drawn.barWidth = barWidthFor(view.zoomMode);
  drawn.hiddenBars = hiddenBarsFor(view.zoomMode);
  drawn.drawnBars = drawnBarsFor(view.zoomMode);
  drawn.indicatorStart = indicatorStartFor(*chart.indicator, view.zoomMode, view.periods);
  drawn.firstBarShown = view.firstBarShown;
  drawn.scale = chartScaleFor(chart, view.periods);

  canvas.clear(0);
  // One tenth of the price range, used both for the grid and for the "S=" title. If all prices are
  // alike it is 0 and the ten lines fall together at y 172.
  const float step = (chart.priceRange.max - chart.priceRange.min) / 10.0f;
  drawPriceGrid(canvas, chart, drawn.scale, step);
  canvas.rectangle(0, 1, platform::kCanvasWidth - 1, platform::kCanvasHeight - 1, kFrameColor);
  drawTitles(canvas, chart, view, step);
  drawReferenceLines(canvas, chart, view, drawn.scale);
  drawBars(canvas, chart, view, drawn);
  return drawn;
}

}  // namespace zo::chart
