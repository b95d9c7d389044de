/*
 * Turns zoom, periods and value ranges into column counts and pixel rows. A level is scaled
 * upwards from its range's minimum, raised by the panel's base and taken relative to the bottom
 * row; the result is negative on screen, and roundToPixel drops the sign to get a y that grows
 * downwards. chartScaleFor prepares the factors once, and priceY and valueY then apply them for
 * each point.
 */
#include "zo/chart/chart_geometry.h"

#include <algorithm>
#include <cmath>

#include "zo/shared/numbers.h"

namespace zo::chart {

namespace {

constexpr float kPricePanelHeight = 140.0f;
constexpr float kPriceBase = 175.0f;
constexpr float kScreenBottom = 347.0f;
constexpr float kFarOffScreen = 1000000.0f;

// The mapping's divisor: a zero width would divide by zero, so it counts as 1.
float widthOf(const ScaleRange& range) {
  const float width = range.max - range.min;
  return width == 0.0f ? 1.0f : width;
}

// Zooms 2 and 3 begin after column 20 whatever the periods; otherwise at least 14 columns are
// skipped. 20 periods at one and a half give 30, while 5 periods give 7.5 and are raised to 14.
int lineStartFor(LineStart lineStart, std::int16_t lineStartBar, std::int16_t zoomMode,
                 std::int16_t periods) {
  if (zoomMode == 2 || zoomMode == 3) return 20;
  int start = 0;
  switch (lineStart) {
    case LineStart::PeriodsAndAHalf:
      start = static_cast<int>(roundHalfEven(static_cast<double>(static_cast<float>(periods) * 1.5f)));
      break;
    case LineStart::Periods:
      start = periods;
      break;
    case LineStart::FixedBar:
      start = lineStartBar;
      break;
  }
  return std::max(start, 14);
}

}  // namespace

int barWidthFor(std::int16_t zoomMode) { return zoomMode == 2 ? 6 : zoomMode == 3 ? 9 : 3; }

int hiddenBarsFor(std::int16_t zoomMode) { return zoomMode == 2 ? 6 : zoomMode == 3 ? 4 : 12; }

// Bar count times bar width is 630 pixels in all three zooms, so these values must change together
// with barWidthFor. An unknown zoom mode counts as zoom 1 in both.
int drawnBarsFor(std::int16_t zoomMode) { return zoomMode == 2 ? 105 : zoomMode == 3 ? 70 : 210; }

int indicatorStartFor(const IndicatorInfo& indicator, std::int16_t zoomMode, std::int16_t periods) {
  return lineStartFor(indicator.lineStart, indicator.lineStartBar, zoomMode, periods);
}

int indicatorStartFor(char key, std::int16_t zoomMode, std::int16_t periods) {
  const IndicatorInfo* indicator = findIndicator(key);
  if (indicator == nullptr) return lineStartFor(LineStart::PeriodsAndAHalf, 0, zoomMode, periods);
  return indicatorStartFor(*indicator, zoomMode, periods);
}

int roundToPixel(float v) {
  // NaN would pass through the std::min below, and converting it to int is undefined.
  if (std::isnan(v)) return static_cast<int>(kFarOffScreen);
  const float rounded = std::min(std::fabs(v) + 0.5f, kFarOffScreen);
  return static_cast<int>(rounded);
}

// The minimum gives 175 - 347 = -172 and so y 172; the maximum adds 140, giving -32 and y 32.
int ChartScale::priceY(float price) const {
  return roundToPixel((price - priceMin) * priceScale + kPriceBase - kScreenBottom);
}

int ChartScale::valueY(float value) const {
  return roundToPixel((value - valueMin) * valueScale + valueBase - kScreenBottom);
}

ValuePanel valuePanelFor(DrawingFamily family) {
  if (family == DrawingFamily::UpAndDownVolume) return {100.0f, 60.0f};
  return {175.0f, 3.0f};
}

bool isVolumeBars(const IndicatorInfo& indicator, std::int16_t periods) {
  return indicator.family == DrawingFamily::Volume && periods == 1;
}

ScaleRange drawnValueRange(const ComputedChart& chart, std::int16_t periods) {
  ScaleRange range = chart.valueRange;
  // The indicator may be null here and in chartScaleFor, which then falls back to the General
  // panel.
  if (chart.indicator != nullptr && isVolumeBars(*chart.indicator, periods)) range.min = 0;
  return range;
}

ChartScale chartScaleFor(const ComputedChart& chart, std::int16_t periods) {
  const DrawingFamily family = chart.indicator != nullptr ? chart.indicator->family : DrawingFamily::General;
  const ValuePanel panel = valuePanelFor(family);
  const ScaleRange values = drawnValueRange(chart, periods);
  ChartScale scale;
  scale.priceMin = chart.priceRange.min;
  scale.priceScale = kPricePanelHeight / widthOf(chart.priceRange);
  scale.valueMin = values.min;
  scale.valueScale = panel.height / widthOf(values);
  scale.valueBase = panel.base;
  return scale;
}

}  // namespace zo::chart
