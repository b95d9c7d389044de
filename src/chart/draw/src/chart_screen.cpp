/*
 * Shows a chart in graphics mode and runs its keyboard until the user leaves. showChart switches
 * the screen over, draws the chart with its marker, then stays in the key loop. Drawing comes
 * first because its DrawnChart is what each later key is handled against. Keys go to
 * handleChartKey with the marker state, except that a waited-for Esc or Alt+P is dealt with in the
 * loop itself.
 */
#include "zo/chart/chart_screen.h"

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/text_console.h"

namespace zo::chart {

namespace {

// Back to the text screen on every way out of the chart.
class GraphicsMode {
 public:
  GraphicsMode(platform::TextConsole& console, platform::GraphicsCanvas& canvas) : console_(console) {
    console_.enterGraphics(canvas);
  }
  ~GraphicsMode() { console_.leaveGraphics(); }
  GraphicsMode(const GraphicsMode&) = delete;
  GraphicsMode& operator=(const GraphicsMode&) = delete;

 private:
  platform::TextConsole& console_;
};

}  // namespace

DrawnChart drawChartScreen(platform::GraphicsCanvas& canvas, MarkerState& marker,
                           std::int16_t& chartsSinceZoom, const ComputedChart& chart, const ChartView& view,
                           const ReadoutSource& source) {
  const DrawnChart drawn = drawChart(canvas, chart, view);
  startMarker(canvas, marker, chartsSinceZoom, drawn, source);
  return drawn;
}

WaitedKeyAction classifyWaitedKey(platform::KeyCode key) {
  // G is handed on as an empty key, the only way handleChartKey gets one from the loop.
  if (key == 'G' || key == 'g') return {WaitedKey::Handle, std::nullopt};
  if (key == platform::key::Esc) return {WaitedKey::Leave, std::nullopt};
  if (key == platform::key::AltP) return {WaitedKey::Print, std::nullopt};
  return {WaitedKey::Handle, key};
}

void runChartKeys(platform::TextConsole& console, platform::GraphicsCanvas& canvas, MarkerState& marker,
                  const DrawnChart& drawn, const ReadoutSource& source, const PrintChart& printChart) {
  for (;;) {
    // A key already pending goes to handleChartKey unclassified, even Esc or Alt+P; only when
    // there is none does the loop turn to readKey.
    std::optional<platform::KeyCode> key = console.pollKey();
    if (!key) {
      const WaitedKeyAction waited = classifyWaitedKey(console.readKey());
      if (waited.action == WaitedKey::Leave) return;
      if (waited.action == WaitedKey::Print) {
        if (printChart) printChart();
        continue;
      }
      key = waited.key;
    }
    handleChartKey(canvas, marker, key, drawn, source);
  }
}

void showChart(platform::Machine& machine, MarkerState& marker, std::int16_t& chartsSinceZoom,
               const ComputedChart& chart, const ChartView& view, const ReadoutSource& source,
               const PrintChart& printChart) {
  // Has to be a named local made before drawing: its destructor restores text mode once the key
  // loop returns or throws.
  const GraphicsMode graphics(machine.console, machine.canvas);
  const DrawnChart drawn = drawChartScreen(machine.canvas, marker, chartsSinceZoom, chart, view, source);
  runChartKeys(machine.console, machine.canvas, marker, drawn, source, printChart);
}

}  // namespace zo::chart
