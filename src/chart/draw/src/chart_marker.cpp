/*
 * Moves a vertical line over the finished chart and writes the figures of the bar beneath it.
 * startMarker sets up the state after a drawing; from then on handleChartKey takes one key at a
 * time, erasing the line, changing anchor and position, and drawing line and readout anew. The
 * position counts drawn columns, and markerBarOf turns it into a bar number for the series.
 * MarkerState carries position and anchor between calls, while the DrawnChart supplies the heights
 * for the traces.
 */
#include "zo/chart/chart_marker.h"

#include <cstddef>
#include <string>

#include "zo/shared/numbers.h"

namespace zo::chart {

namespace {

using platform::GraphicsCanvas;
using platform::KeyCode;

constexpr int kAnchorValueTraceColor = 12;
constexpr int kAnchorPriceTraceColor = 10;
// More than the 210 columns of the widest zoom, so End reaches the last bar from any position once
// clampedPosition has cut it back.
constexpr int kMarkerStepEnd = 212;
constexpr int kMarkerStepUp = 10;

float at(const BarSeries& series, int bar) { return series[static_cast<std::size_t>(bar - 1)]; }
const ThreeDayBar& barAt(const BarWindow& bars, int bar) { return bars[static_cast<std::size_t>(bar - 1)]; }

std::string pattern(std::string_view form, float value) {
  return formatPattern(form, static_cast<double>(value));
}

// The last character of the key as the loop reads it (an extended key ends in its scan code),
// in upper case; 0 for the null key.
char lastCharacterUpper(std::optional<KeyCode> key) {
  if (!key) return 0;
  // An extended key counts by its scan code, so scan codes 65 and 83 act like the letters A and S
  // in handleChartKey.
  const int code = platform::isExtended(*key) ? platform::scanCodeOf(*key) : *key;
  const auto character = static_cast<char>(code & 0xFF);
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

struct Movement {
  int step = 0;
  bool home = false;
};

Movement movementOf(std::optional<KeyCode> key) {
  // Plain characters do not move the marker, even if their code equals an arrow's scan code.
  if (!key || !platform::isExtended(*key)) return {};
  switch (*key) {
    case platform::key::End:
      return {kMarkerStepEnd, false};
    case platform::key::Home:
      return {0, true};
    case platform::key::Left:
      return {-1, false};
    case platform::key::Right:
      return {1, false};
    case platform::key::Up:
      return {kMarkerStepUp, false};
    case platform::key::Down:
      return {-kMarkerStepUp, false};
    default:
      return {};
  }
}

// dowChange must be cleared here as well, since showReadout leaves it alone while there is no
// anchor.
void clearAnchor(MarkerState& marker) {
  marker.anchorPos = 0;
  marker.anchorValue = 0;
  marker.anchorClose = 0;
  marker.dowChange = 0;
  marker.valueTraceColor = 0;
  marker.priceTraceColor = 0;
}

// Puts the anchor's two heights one bar to the left and right of the marker. Without an anchor it
// reads element 0, which stays 0, and so sets points in colour 0 at y 0.
void drawTraces(GraphicsCanvas& canvas, const MarkerState& marker, const DrawnChart& drawn) {
  const int x = drawn.barWidth * marker.markerPos;
  const auto anchor = static_cast<std::size_t>(marker.anchorPos);
  const int valueY = drawn.valueYByColumn[anchor];
  const int closeY = drawn.closeYByColumn[anchor];
  canvas.point(x + drawn.barWidth, valueY, marker.valueTraceColor);
  canvas.point(x - drawn.barWidth, valueY, marker.valueTraceColor);
  canvas.point(x + drawn.barWidth, closeY, marker.priceTraceColor);
  canvas.point(x - drawn.barWidth, closeY, marker.priceTraceColor);
}

// Keeps the marker off the bars hidden under the price labels: in zoom 1 the range is 13 to 210.
// Home overrides the step.
int clampedPosition(int position, bool home, const DrawnChart& drawn) {
  const int lowest = drawn.hiddenBars + 1;
  if (position < lowest || home) position = lowest;
  if (position > drawn.drawnBars) position = drawn.drawnBars;
  if (position < 1) position = 1;
  return position;
}

}  // namespace

// Both counts start at 1: with firstBarShown 106, position 1 is bar 106 and position 105 is bar
// 210.
int markerBarOf(const MarkerState& marker, const DrawnChart& drawn) {
  return marker.markerPos + drawn.firstBarShown - 1;
}

// The line runs one pixel left of barX, where the bar's own strokes begin, so erasing it leaves
// them intact.
void drawMarkerLine(GraphicsCanvas& canvas, const DrawnChart& drawn, int position, int color) {
  const int x = drawn.barWidth * position;
  canvas.line(x, kMarkerTop, x, kMarkerBottom, color);
}

void showReadout(GraphicsCanvas& canvas, MarkerState& marker, const DrawnChart& drawn,
                 const ReadoutSource& source) {
  const int bar = markerBarOf(marker, drawn);
  const ThreeDayBar& day = barAt(source.bars, bar);
  const float close = at(source.chart.closeSeries, bar);
  const float priceAverage = at(source.chart.priceAvgSeries, bar);
  const float value = at(source.chart.valueSeries, bar);

  // Without an anchor anchorClose is 0, so this field shows the close itself, and the percentage
  // stays 0. With an anchor at 400 and a close of 402 the row reads 2.0, 0.5 and, at a factor of
  // 8.5, 17.0.
  const float change = close - marker.anchorClose;
  float percent = 0;
  if (marker.anchorClose != 0) {
    percent = change * 100.0f / marker.anchorClose;
    marker.dowChange = change * source.oexDowFactor;
  }
  canvas.text(1, 35, pattern("####.#", change), 15);
  canvas.text(1, 45, pattern("###.#", percent), 15);
  canvas.text(1, 55, pattern("####.#", marker.dowChange), 15);

  // The record of the bar's newest day: in a window starting at record 1, bar 1 gives 3 and bar
  // 210 gives 630.
  const std::int64_t record = bar * 3 + source.firstRecord - 1;
  canvas.text(2, 1, formatPattern("####", static_cast<double>(record)), 15);
  canvas.text(2, 7, pattern("######", day.date), 15);
  canvas.text(2, 14, pattern("####.#", close), 15);
  canvas.text(2, 21, pattern("####.#", priceAverage), 3);
  canvas.text(2, 28, pattern("####.##", day.volSum), 15);
  const bool upAndDown = source.chart.indicator->family == DrawingFamily::UpAndDownVolume;
  // For UP AND DOWN VOL. the value is the down volume, so it takes the colour of that line.
  canvas.text(2, 37, pattern("######.###", value), upAndDown ? 4 : 9);
  canvas.text(2, 48, "P.LN= " + pattern("###.##", marker.anchorClose), 10);
  canvas.text(2, 63, "I.LN= " + pattern("######.###", marker.anchorValue), 4);

  const float aboveAverage = close - priceAverage;
  const int color = aboveAverage > 0 ? 10 : aboveAverage < 0 ? 12 : 4;
  canvas.text(3, 2, pattern("###.##", aboveAverage), color);
}

void startMarker(GraphicsCanvas& canvas, MarkerState& marker, std::int16_t& chartsSinceZoom,
                 const DrawnChart& drawn, const ReadoutSource& source) {
  clearAnchor(marker);
  chartsSinceZoom = static_cast<std::int16_t>(chartsSinceZoom + 1);
  // The count must be 0 before the first chart of a zoom, as only the step to 1 places the marker
  // anew.
  if (chartsSinceZoom == 1) marker.markerPos = static_cast<std::int16_t>(drawn.drawnBars);
  drawMarkerLine(canvas, drawn, marker.markerPos, kMarkerColor);
  showReadout(canvas, marker, drawn, source);
}

void handleChartKey(GraphicsCanvas& canvas, MarkerState& marker, std::optional<KeyCode> key,
                    const DrawnChart& drawn, const ReadoutSource& source) {
  const char character = lastCharacterUpper(key);
  // Must come before markerPos changes, or the old line would remain on the screen.
  drawMarkerLine(canvas, drawn, marker.markerPos, 0);
  Movement movement = movementOf(key);
  if (character == 'A') {
    const int bar = markerBarOf(marker, drawn);
    marker.anchorPos = marker.markerPos;
    marker.anchorValue = at(source.chart.valueSeries, bar);
    marker.anchorClose = at(source.chart.closeSeries, bar);
    marker.valueTraceColor = kAnchorValueTraceColor;
    marker.priceTraceColor = kAnchorPriceTraceColor;
    // Setting the anchor keeps the marker in place, even when the key also carried a step.
    movement.step = 0;
  }
  if (character == 'S') clearAnchor(marker);
  // Runs after A or S has set the colours but before the move, so the traces lie beside the
  // position being left.
  drawTraces(canvas, marker, drawn);
  marker.markerPos =
      static_cast<std::int16_t>(clampedPosition(marker.markerPos + movement.step, movement.home, drawn));
  drawMarkerLine(canvas, drawn, marker.markerPos, kMarkerColor);
  showReadout(canvas, marker, drawn, source);
}

}  // namespace zo::chart
