#pragma once
// Canvases the printer tests print: named drawings, from nothing at all to a chart-like page.

#include <cstdint>
#include <string>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::test {

struct NamedCanvas {
  std::string name;
  platform::GraphicsCanvas canvas;
};

inline std::vector<NamedCanvas> testCanvases() {
  std::vector<NamedCanvas> all;
  auto add = [&](std::string name) -> platform::GraphicsCanvas& {
    all.push_back({std::move(name), {}});
    return all.back().canvas;
  };

  add("empty");
  add("full").clear(15);

  platform::GraphicsCanvas& diagonal = add("diagonal");
  diagonal.line(0, 0, 639, 349, 7);
  diagonal.line(0, 349, 639, 0, 8);

  // Pixels 5, 6 and 8 of every eight-pixel group along x: every dot-matrix byte comes out 13.
  platform::GraphicsCanvas& thirteensAcross = add("thirteens across");
  for (int x = 0; x < 640; ++x) {
    if (x % 8 == 4 || x % 8 == 5 || x % 8 == 7) thirteensAcross.line(x, 0, x, 349, 1);
  }
  // The same along y, counted from the bottom: every laser byte but the top group's comes out 13.
  platform::GraphicsCanvas& thirteensDown = add("thirteens down");
  for (int y = 0; y < 350; ++y) {
    const int fromBottom = (349 - y) % 8;
    if (fromBottom == 4 || fromBottom == 5 || fromBottom == 7) thirteensDown.line(0, y, 639, y, 9);
  }

  // Something like a chart: a frame, a grid, titles, bars, a line and the marker.
  platform::GraphicsCanvas& chart = add("chart-like");
  chart.rectangle(39, 29, 639, 340, 7);
  for (int y = 60; y < 340; y += 40) {
    for (int x = 40; x < 639; x += 4) chart.point(x, y, 8);
  }
  chart.text(1, 35, "  4123.5   12.3   -40.5", 15);
  chart.text(2, 1, " 1250 910412 4123.5", 15);
  chart.text(5, 1, "3 DAY", 14);
  chart.text(6, 1, "CHARTS", 14);
  std::uint32_t state = 2024;
  int previous = 200;
  for (int x = 40; x < 632; x += 3) {
    state = state * 1664525u + 1013904223u;
    const int close = 100 + static_cast<int>(state >> 24);
    chart.line(x, close - 6, x, close + 6, 11);
    chart.point(x + 1, close, 11);
    chart.line(x - 3, previous, x, close, 12);
    previous = close;
  }
  chart.line(630, 30, 630, 340, 3);

  // Scattered pixels of every colour, most of them background.
  platform::GraphicsCanvas& noise = add("noise");
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      state = state * 1664525u + 1013904223u;
      const int value = static_cast<int>(state >> 27);  // 0 ... 31
      if (value < 16) noise.point(x, y, value);
    }
  }
  return all;
}

}  // namespace zo::test
