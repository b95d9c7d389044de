#pragma once
// A canvas like a chart page for the print benchmarks: frame, dotted grid, titles, 197 price
// bars and their average.

#include <cstdint>

#include "zo/platform/graphics_canvas.h"

namespace zo::bench {

inline const platform::GraphicsCanvas& chartPage() {
  static const platform::GraphicsCanvas canvas = [] {
    platform::GraphicsCanvas c;
    c.rectangle(39, 29, 639, 340, 7);
    for (int y = 60; y < 340; y += 40) {
      for (int x = 40; x < 639; x += 4) c.point(x, y, 8);
    }
    c.text(1, 35, "  4123.5   12.3   -40.5", 15);
    c.text(5, 1, "3 DAY", 14);
    c.text(6, 1, "CHARTS", 14);
    std::uint32_t state = 7;
    int previous = 200;
    for (int x = 40; x < 632; x += 3) {
      state = state * 1664525u + 1013904223u;
      const int close = 100 + static_cast<int>(state >> 24);
      c.line(x, close - 6, x, close + 6, 11);
      c.line(x - 3, previous, x, close, 12);
      previous = close;
    }
    return c;
  }();
  return canvas;
}

}  // namespace zo::bench
