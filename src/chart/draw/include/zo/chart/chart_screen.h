#pragma once
// The chart on the screen: the drawing with its marker line and first readout, then the key
// loop on the console until ESC.

#include <cstdint>
#include <functional>
#include <optional>

#include "zo/chart/chart_drawing.h"
#include "zo/chart/chart_marker.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"

namespace zo::chart {

// Prints the chart from the screen (Alt+P); the caller binds the printer type and port.
using PrintChart = std::function<void()>;

// The drawing, the marker line and the first readout: the screen as the key loop begins.
DrawnChart drawChartScreen(platform::GraphicsCanvas& canvas, MarkerState& marker,
                           std::int16_t& chartsSinceZoom, const ComputedChart& chart, const ChartView& view,
                           const ReadoutSource& source);

// What the loop does with a key it waited for (a key already waiting is always handled).
enum class WaitedKey { Leave, Print, Handle };
struct WaitedKeyAction {
  WaitedKey action;
  std::optional<platform::KeyCode> key;  // for Handle; nothing: the null key
};
// ESC leaves, Alt+P prints, a plain G (either case) becomes the null key, the rest is handled.
WaitedKeyAction classifyWaitedKey(platform::KeyCode key);

// The key loop over the drawn chart, until ESC. The console shows the canvas at each wait.
void runChartKeys(platform::TextConsole& console, platform::GraphicsCanvas& canvas, MarkerState& marker,
                  const DrawnChart& drawn, const ReadoutSource& source, const PrintChart& printChart);

// Everything from the switch to graphics to the return to the text screen on ESC.
void showChart(platform::Machine& machine, MarkerState& marker, std::int16_t& chartsSinceZoom,
               const ComputedChart& chart, const ChartView& view, const ReadoutSource& source,
               const PrintChart& printChart);

}  // namespace zo::chart
