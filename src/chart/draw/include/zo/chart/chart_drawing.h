#pragma once
// One chart on the graphics canvas: price grid and labels, frame, titles, the indicator's
// reference lines, the price bars with their average, and the indicator in its family's
// drawing. A pure function of the computed chart and the view.

#include <array>
#include <cstdint>
#include <string>

#include "zo/chart/chart_geometry.h"
#include "zo/chart/chart_settings.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::chart {

// What the drawing needs besides the computed series.
struct ChartView {
  std::int16_t zoomMode = 1;
  std::int16_t firstBarShown = 1;
  std::int16_t periods = 0;  // the menu's, also for letters that ask none
  std::string paramText;
  std::string priceLabel = "OEX";
  std::int16_t priceAverage = 30;  // the working copy of the defaults
  float obOsFraction = 0.6f;
};

ChartView chartViewFrom(const MenuState& menu, const ChartSettings& settings, std::string priceLabel);

// Per drawn bar k (1 ... drawnBars) the y of the value and of the close; element 0 stays 0.
using ColumnYs = std::array<int, kBarCount + 1>;

// What the marker line and its readout need from a drawing.
struct DrawnChart {
  int barWidth = 3;
  int hiddenBars = 12;
  int drawnBars = 210;
  int indicatorStart = 14;
  std::int16_t firstBarShown = 1;
  ChartScale scale;
  ColumnYs valueYByColumn{};
  ColumnYs closeYByColumn{};
};

// Clears the canvas and draws the chart (everything before the marker line).
DrawnChart drawChart(platform::GraphicsCanvas& canvas, const ComputedChart& chart, const ChartView& view);

}  // namespace zo::chart
