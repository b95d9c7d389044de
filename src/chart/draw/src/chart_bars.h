#pragma once
// The per-bar pass of the chart drawing: price bars, price average and the indicator.

#include "zo/chart/chart_drawing.h"

namespace zo::chart {

// Draws bars firstBarShown ... 210 and fills the drawing's value and close columns.
void drawBars(platform::GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view,
              DrawnChart& drawn);

}  // namespace zo::chart
