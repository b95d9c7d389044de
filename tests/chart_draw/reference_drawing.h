#pragma once
// An independent drawing of a chart screen, written straight from the description of the
// chart: its own pixel buffer, its own point and straight-line routines, and the arithmetic of
// the mappings spelt out again. Only the glyphs come from the canvas font (copied cell by cell
// from a scratch canvas), so the comparison covers every pixel of the screen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zo/chart/compute_chart.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::chart::testing {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

class ReferenceScreen {
 public:
  void point(int x, int y, int color);
  void verticalLine(int x, int y1, int y2, int color);
  void horizontalLine(int x1, int x2, int y, int color);
  void text(int row, int column, std::string_view text, int color);
  int at(int x, int y) const;
  const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
};

struct ReferenceView {
  int zoom = 1;
  int periods = 0;
  std::string paramText;
  int priceAverage = 30;
  float obOsFraction = 0.6f;
};

struct ReferenceResult {
  ReferenceScreen screen;
  std::array<int, 211> valueY{};  // by drawn bar
  std::array<int, 211> closeY{};
};

// The chart as drawn before the marker line.
ReferenceResult referenceChart(const ComputedChart& chart, const ReferenceView& view);

// The same with the marker line at the right end and the first readout (no anchor).
ReferenceResult referenceChartScreen(const BarWindow& bars, const ComputedChart& chart,
                                     const ReferenceView& view, std::int64_t firstRecord, float oexDowFactor);

// Where two screens differ, as "(x,y) drawn c expected e" for the first few, or empty.
std::string describeDifferences(const platform::GraphicsCanvas& canvas, const ReferenceScreen& expected,
                                int limit = 8);

}  // namespace zo::chart::testing
