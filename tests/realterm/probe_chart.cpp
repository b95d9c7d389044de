/*
 * Draws the picture and the two text screens that a terminal probe shows, from fixed formulas
 * alone, so equal arguments give equal pixels and cells. Later drawing covers earlier drawing: the
 * grid goes down first, then frame, bars, marker and text.
 */
#include "probe_chart.h"

namespace zo::realterm {

using platform::Cell;
using platform::GraphicsCanvas;
using platform::Screen;

// Clearing first lets a caller reuse one canvas for a moved marker without leaving the old line
// behind.
void drawProbeChart(GraphicsCanvas& canvas, int markerX) {
  canvas.clear(0);
  for (int y = 56; y <= 308; y += 42) {
    for (int x = 40; x < 632; x += 4) canvas.point(x, y, 8);  // dotted price grid
  }
  canvas.rectangle(0, 14, 639, 335, 7);
  for (int bar = 0; bar < 198; ++bar) {
    const int x = 40 + 3 * bar;
    // Bar 45 gets 120 + 315 % 90 + 2 * 5 = 175.
    const int middle = 120 + (bar * 7) % 90 + (bar / 20) * 5;
    canvas.line(x, middle - 12 - bar % 9, x, middle + 10 + bar % 7, 15);
    canvas.point(x + 1, middle, 15);  // the close
  }
  canvas.line(markerX, 15, markerX, 334, 14);
  canvas.text(1, 34, "3 DAY CHARTS", 15);
  canvas.text(25, 2, "MARKER " + std::to_string(markerX), 11);
}

namespace {

void put(Screen& screen, int row, int column, const std::string& text, int fg, int bg) {
  for (char c : text) {
    // Columns count from 1; text running past the last one is cut, not wrapped.
    if (column > platform::kColumns) break;
    screen.at(row, column++) =
        Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  }
}

}  // namespace

Screen textScreenBefore() {
  Screen s;
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int column = 1; column <= platform::kColumns; ++column) {
      s.at(row, column) = Cell{static_cast<std::uint8_t>('A' + (row + column) % 26), 14, kBackgroundBlue};
    }
  }
  put(s, 1, 1, "PROBE TEXT SCREEN: G SHOWS THE CHART", 15, kBackgroundBlue);
  return s;
}

Screen textScreenAfter() {
  Screen s;
  put(s, 3, 5, "BACK ON THE TEXT SCREEN", kTextGreen, 0);
  put(s, 5, 5, "ESC ENDS THE PROBE", kTextGreen, 0);
  return s;
}

}  // namespace zo::realterm
