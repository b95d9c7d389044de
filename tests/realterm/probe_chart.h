#pragma once
// The picture the real-terminal chart probe shows, drawn the same way by the probe and by the
// tests that look at the screen: a chart-like canvas in the chart's colours (frame light grey,
// price bars white, grid dark grey, marker line yellow) with text in the cell grid.

#include <string>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/screen.h"

namespace zo::realterm {

constexpr int kFirstMarker = 630;
constexpr int kMarkerStep = 3;
constexpr int kBackgroundBlue = 1;  // the text screens' background, a colour the chart never uses
constexpr int kTextGreen = 10;

void drawProbeChart(platform::GraphicsCanvas& canvas, int markerX);

// The text screen before the chart: every cell in colour on blue, so leftovers would show.
platform::Screen textScreenBefore();
// The text screen after the chart: green text on black.
platform::Screen textScreenAfter();

}  // namespace zo::realterm
