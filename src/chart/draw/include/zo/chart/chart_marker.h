#pragma once
// The vertical marker line over a drawn chart, the anchor with its traces, and the three
// readout rows of the bar under the marker. Separate from the console: the key loop feeds it.

#include <cstdint>
#include <optional>

#include "zo/chart/chart_drawing.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"

namespace zo::chart {

struct MarkerState {
  std::int16_t markerPos = 0;  // in drawn bars; kept from chart to chart until a new zoom
  std::int16_t anchorPos = 0;  // 0: no anchor
  float anchorClose = 0;       // "P.LN="
  float anchorValue = 0;       // "I.LN="
  float dowChange = 0;         // the last pseudo Dow change shown
  int valueTraceColor = 0;
  int priceTraceColor = 0;
};

// What the readout shows besides the drawing.
struct ReadoutSource {
  const BarWindow& bars;
  const ComputedChart& chart;
  std::int64_t firstRecord = 1;  // of the chart's window of 630 records
  float oexDowFactor = 8.5f;
};

constexpr int kMarkerColor = 3;
constexpr int kMarkerTop = 30;
constexpr int kMarkerBottom = 340;

// The bar under the marker.
int markerBarOf(const MarkerState& marker, const DrawnChart& drawn);

void drawMarkerLine(platform::GraphicsCanvas& canvas, const DrawnChart& drawn, int position, int color);

// The three readout rows for the bar under the marker (updates dowChange when anchored).
void showReadout(platform::GraphicsCanvas& canvas, MarkerState& marker, const DrawnChart& drawn,
                 const ReadoutSource& source);

// Ends every drawing: clears the anchor, counts the chart in chartsSinceZoom, puts the marker
// at the last drawn bar on the first chart since start-up or a zoom (else keeps it), draws the
// marker line and shows the readout.
void startMarker(platform::GraphicsCanvas& canvas, MarkerState& marker, std::int16_t& chartsSinceZoom,
                 const DrawnChart& drawn, const ReadoutSource& source);

// One key of the chart's key loop; nothing is the null key (a plain G). Erases the marker,
// moves it (extended keys only), sets (A) or clears (S) the anchor, leaves the trace points,
// draws the marker at its new place and shows the readout.
void handleChartKey(platform::GraphicsCanvas& canvas, MarkerState& marker,
                    std::optional<platform::KeyCode> key, const DrawnChart& drawn,
                    const ReadoutSource& source);

}  // namespace zo::chart
