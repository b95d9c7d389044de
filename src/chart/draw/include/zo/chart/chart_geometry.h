#pragma once
// Where things go on the 640x350 chart screen: bar widths per zoom, the bars hidden under the
// price labels, where the indicator line begins, and the price and value mappings.

#include <cstdint>

#include "zo/chart/compute_chart.h"
#include "zo/chart/indicators.h"

namespace zo::chart {

// 3, 6 or 9 pixels per bar in zoom 1, 2 and 3.
int barWidthFor(std::int16_t zoomMode);
// The drawn bars under the price labels (the first 36 pixels): 12, 6 or 4.
int hiddenBarsFor(std::int16_t zoomMode);
// Bars on the screen: 210, 105 or 70; also the highest marker position.
int drawnBarsFor(std::int16_t zoomMode);
// x of the k-th drawn bar (from 1).
constexpr int barX(int barWidth, int k) { return barWidth * k + 1; }

// The number of drawn bars before the value line begins, from the indicator's line start.
int indicatorStartFor(const IndicatorInfo& indicator, std::int16_t zoomMode, std::int16_t periods);
// The same for a menu letter; a letter that names no indicator begins after 1.5 x the periods.
int indicatorStartFor(char key, std::int16_t zoomMode, std::int16_t periods);

// r(v): the whole part of |v| + 0.5, in single precision. Far off-screen values are held at
// +-1000000, so the pixel position stays an ordinary integer that the canvas clips.
int roundToPixel(float v);

// The price panel (y 172 ... 32) and the value panel (y 344 ... 169, or 287 ... 187 for
// UP AND DOWN VOL.) as linear mappings of the two scale ranges.
struct ChartScale {
  float priceMin = 0;
  float priceScale = 0;
  float valueMin = 0;
  float valueScale = 0;
  float valueBase = 3;  // 60 for UP AND DOWN VOL.
  int priceY(float price) const;
  int valueY(float value) const;
};

// How the value panel is laid out for a drawing family.
struct ValuePanel {
  float height;  // 175, or 100 for UP AND DOWN VOL.
  float base;    // 3, or 60
};
ValuePanel valuePanelFor(DrawingFamily family);

// True for the volume family with 1 period: bars from a zero base on every drawn bar.
bool isVolumeBars(const IndicatorInfo& indicator, std::int16_t periods);

// The ranges as the drawing uses them: VOLUME with 1 period takes 0 as the value minimum.
ScaleRange drawnValueRange(const ComputedChart& chart, std::int16_t periods);

// The two scales. A range of zero width (every value alike) is scaled as if it were 1 wide,
// instead of dividing by zero.
ChartScale chartScaleFor(const ComputedChart& chart, std::int16_t periods);

}  // namespace zo::chart
