#pragma once
// Where the graphics canvas lies on a terminal's pixels, and the rectangles of those pixels that
// the pixel encoders draw.

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {

// A rectangle of terminal pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where the canvas lies on the terminal's pixels: `width` x `height` pixels from (left, top), the
// pixel at (x, y) of the picture showing canvas pixel (x * 640 / width, y * 350 / height), rounded
// down (the nearest pixel, so no line is thinned or blurred). Black around it. A picture smaller
// than the canvas (in either direction) keeps every line: each of its pixels is drawn when any
// canvas pixel it covers is drawn, in the colour that covers most of them.
struct PicturePlace {
  int left = 0, top = 0, width = kCanvasWidth, height = kCanvasHeight;
  PixelRect rect() const { return {left, top, left + width, top + height}; }
  bool shrunk() const;
  // The canvas colour shown at terminal pixel (x, y): 0 outside the picture.
  int colorAt(const GraphicsCanvas& canvas, int x, int y) const;
  // The terminal pixels that show the canvas pixels in `canvasRect` (canvas coordinates).
  PixelRect onTerminal(const PixelRect& canvasRect) const;
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// The colour of a picture pixel that covers canvas columns [c0, c1) of rows [r0, r1): the colour
// covering most of them (the lowest on a tie), 0 when none of them is drawn.
int colorCovering(const GraphicsCanvas& canvas, int c0, int c1, int r0, int r1);

}  // namespace zo::platform
