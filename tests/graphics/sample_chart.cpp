/*
 * Draws a fixed chart for encoder tests: labels and grid first, then bars and an indicator line
 * computed from the loop counter. Nothing is random, so each call gives the same picture.
 */
#include "sample_chart.h"

#include <algorithm>

namespace zo::platform::testing {

GraphicsCanvas sampleChart() {
  GraphicsCanvas canvas;
  for (int j = 10; j >= 1; --j) {
    canvas.text(j + 3, 1, "512.5", 9);
    canvas.line(40, 32 + 14 * (10 - j), 639, 32 + 14 * (10 - j), 8);
  }
  canvas.rectangle(0, 1, 639, 349, 7);
  canvas.text(1, 1, "OEX", 15);
  canvas.text(1, 8, "RSI", 9);
  canvas.text(1, 65, "<ESC> TO EXIT", 15);
  for (int x = 1; x < 640; x += 9) canvas.point(x, 256, 13);
  // Prices and an indicator that wander like market data do.
  int previous = 260;
  int high = 100;
  for (int k = 1; k <= 210; ++k) {
    const int x = 3 * k + 1;
    // Each step moves by -5 to 5; for k = 1, 37 % 11 - 5 is -1, so 100 becomes 99.
    high = std::clamp(high + (k * 37) % 11 - 5, 40, 150);
    const int low = high + 5 + (k % 9);
    if (k > 12) {
      canvas.line(x, low, x, high, 15);
      canvas.point(x + 1, (high + low) / 2, 15);
      canvas.point(x, high + 3, 3);
    }
    const int value = std::clamp(previous + (k * 53) % 21 - 10, 180, 340);
    if (k > 14) {
      canvas.line(x, previous, x, value, 9);
      canvas.point(x + 1, value, 15);
    }
    // Updated even while k is 14 or less, so the first drawn segment continues the walk.
    previous = value;
  }
  canvas.line(630, 30, 630, 340, 3);
  return canvas;
}

}  // namespace zo::platform::testing
