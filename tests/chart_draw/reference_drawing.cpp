/*
 * Draws the expected chart a second time with plain pixel loops and its own scaling, so that tests
 * can compare it with the real drawing. referenceChart paints grid, frame, titles, reference lines
 * and bars in that order, and later pixels replace earlier ones, so the order is part of the
 * result. referenceChartScreen then adds the marker and the readouts of bar 210. The letter shapes
 * come from GraphicsCanvas, so a wrong font would not show up here.
 */
#include "reference_drawing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "zo/shared/numbers.h"

namespace zo::chart::testing {

namespace {

bool inKeys(char key, std::string_view keys) { return keys.find(key) != std::string_view::npos; }

// Rounds the magnitude and drops the sign. The callers pass a height above the bottom minus 347,
// which is negative on the chart, so the magnitude is the distance down from the top: a height of
// 175 gives -172 and so y = 172.
int r(float v) {
  const float magnitude = std::fabs(v) + 0.5f;
  return static_cast<int>(magnitude);
}

// Halves go to the even neighbour, unlike in r(): 16.5 becomes 16 and 19.5 becomes 20.
int whole(float v) { return static_cast<int>(zo::roundHalfEven(static_cast<double>(v))); }

// Bars count from 1, the series from 0.
float series(const BarSeries& s, int bar) { return s[static_cast<std::size_t>(bar - 1)]; }

}  // namespace

void ReferenceScreen::point(int x, int y, int color) {
  // Points off the screen are dropped, so the line functions need no clipping of their own. The
  // colour keeps its low four bits.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(color & 15);
}

void ReferenceScreen::verticalLine(int x, int y1, int y2, int color) {
  // The ends may come in either order and both are drawn, so equal ends give one point.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) point(x, y, color);
}

void ReferenceScreen::horizontalLine(int x1, int x2, int y, int color) {
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) point(x, y, color);
}

void ReferenceScreen::text(int row, int column, std::string_view text, int color) {
  // The text is drawn on an empty canvas and then copied as whole cells of 8 x 14 pixels. The
  // black background is copied too and wipes out what was there before.
  platform::GraphicsCanvas scratch;
  scratch.text(row, column, text, color);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellColumn = column + static_cast<int>(i);
    // Cells beyond column 80 or row 25 are skipped; the copy below writes to the array without a
    // range check.
    if (cellColumn > 80 || row > 25) continue;
    for (int dy = 0; dy < 14; ++dy) {
      for (int dx = 0; dx < 8; ++dx) {
        const int x = (cellColumn - 1) * 8 + dx;
        const int y = (row - 1) * 14 + dy;
        pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(scratch.pixel(x, y));
      }
    }
  }
}

int ReferenceScreen::at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }

ReferenceResult referenceChart(const ComputedChart& chart, const ReferenceView& view) {
  ReferenceResult result;
  ReferenceScreen& screen = result.screen;
  const char key = chart.indicator->key;
  const bool isV = key == 'V';
  // D with one period is drawn as solid bars from the bottom instead of a connected line.
  const bool volumeBars = key == 'D' && view.periods == 1;

  // Scales.
  float valueMin = chart.valueRange.min;
  const float valueMax = chart.valueRange.max;
  // Starting the scale at zero makes the height of the bars follow the volume itself, not its
  // distance from the smallest value.
  if (volumeBars) valueMin = 0;
  float priceWidth = chart.priceRange.max - chart.priceRange.min;
  // A flat series would divide by zero; with a width of 1 it lies on the lower edge of its band.
  if (priceWidth == 0) priceWidth = 1;
  float valueWidth = valueMax - valueMin;
  if (valueWidth == 0) valueWidth = 1;
  // Prices take 140 units from height 175 upwards: the minimum lands on y = 172 and the maximum on
  // y = 32.
  const float priceScale = 140.0f / priceWidth;
  // Values take 175 units from height 3, from y = 344 up to y = 169. V has a narrower band of 100
  // units from height 60, from y = 287 up to y = 187.
  const float valueScale = (isV ? 100.0f : 175.0f) / valueWidth;
  const float base = isV ? 60.0f : 3.0f;
  auto priceY = [&](float p) { return r((p - chart.priceRange.min) * priceScale + 175.0f - 347.0f); };
  auto valueY = [&](float v) { return r((v - valueMin) * valueScale + base - 347.0f); };

  // Grid, frame, titles.
  const float step = (chart.priceRange.max - chart.priceRange.min) / 10.0f;
  // Ten levels from the minimum up to nine tenths of the range: j = 10 labels the minimum in row
  // 13, j = 1 the highest level in row 4. The lines start at x = 40, just after the five cells of
  // the label.
  for (int j = 10; j >= 1; --j) {
    const float p = chart.priceRange.min + static_cast<float>(10 - j) * step;
    screen.text(j + 3, 1, zo::formatPattern("###.#", static_cast<double>(p)), 9);
    screen.horizontalLine(40, 639, priceY(p), 8);
  }
  // The frame comes after the price labels and cuts through their first cells. The titles come
  // after the frame, so their cells in row 1 replace its top line at y = 1.
  screen.horizontalLine(0, 639, 1, 7);
  screen.horizontalLine(0, 639, 349, 7);
  screen.verticalLine(0, 1, 349, 7);
  screen.verticalLine(639, 1, 349, 7);
  screen.text(1, 1, "OEX", 15);
  screen.text(1, 8, chart.indicatorLabel, 9);
  screen.text(1, 16, view.paramText, 9);
  screen.text(1, 22, "S= " + zo::formatPattern("###.#", static_cast<double>(step)), 15);
  screen.text(1, 65, "<", 15);
  screen.text(1, 66, "ESC", 12);
  screen.text(1, 69, "> TO EXIT", 15);
  screen.text(22, 2, "3 DAY", 15);
  screen.text(23, 2, "CHARTS", 15);

  // Reference lines.
  bool haveLines = true;
  int middleY = 0, upperY = 0, lowerY = 0;
  if (key == 'E') {
    middleY = valueY(0), upperY = valueY(80), lowerY = valueY(-80);
  } else if (key == 'G') {
    middleY = valueY(0), upperY = valueY(0.2f), lowerY = valueY(-0.2f);
  } else if (key == 'I' || key == 'M') {
    middleY = valueY(50), upperY = valueY(70), lowerY = valueY(30);
  } else if (key == 'J') {
    middleY = valueY(50), upperY = valueY(80), lowerY = valueY(20);
  } else if (inKeys(key, "AHKLOPQ")) {
    const float mid = (valueMax + valueMin) / 2;
    // The fraction places the upper line between the middle and the maximum: with values from 0 to
    // 100 and a fraction of 0.8 it is 100 - 50 x 0.2 = 90.
    const float upper = valueMax - (valueMax - mid) * (1 - view.obOsFraction);
    middleY = valueY(mid);
    upperY = valueY(upper);
    // The lower line mirrors the upper one in pixels, after rounding, so both are equally far from
    // the middle. Scaling a lower value instead could differ by a pixel.
    lowerY = 2 * middleY - upperY;
  } else {
    haveLines = false;
  }
  if (haveLines) {
    for (int x = 1; x <= 639; x += 9) screen.point(x, middleY, 13);
    for (int x = 1; x <= 639; x += 15) screen.point(x, upperY, 13);
    for (int x = 1; x <= 639; x += 15) screen.point(x, lowerY, 13);
  }

  // Bars.
  const int w = view.zoom * 3;
  const int hidden = view.zoom == 1 ? 12 : view.zoom == 2 ? 6 : 4;
  // The last 210, 105 or 70 bars are shown, and with widths of 3, 6 and 9 the last one ends up at
  // the same x in each zoom.
  const int firstBar = view.zoom == 1 ? 1 : view.zoom == 2 ? 106 : 141;
  int start = 20;
  if (view.zoom == 1) {
    // The first columns have no settled value yet, so drawing starts after column start. Eleven
    // periods give 16.5 and so 16. The lines below replace this for certain keys, and the floor of
    // 14 has to come last so that it holds for those too.
    start = whole(static_cast<float>(view.periods) * 1.5f);
    if (key == 'B' || key == 'O') start = 14;
    if (key == 'C') start = 30;
    if (inKeys(key, "EFH")) start = 40;
    if (key == 'I' || key == 'M') start = view.periods;
    if (key == 'Q') start = 20;
    start = std::max(start, 14);
  }
  int previousValue = 0, previousClose = 0, previousSignal = 0;
  for (int b = firstBar; b <= 210; ++b) {
    const int k = b - firstBar + 1;
    // Bars stand one pixel right of the marker's column w * k, and their ticks one further, so the
    // marker line does not cover the bar it marks.
    const int x = w * k + 1;
    const int high = priceY(series(chart.highSeries, b));
    const int low = priceY(series(chart.lowSeries, b));
    const int close = priceY(series(chart.closeSeries, b));
    const int average = priceY(series(chart.priceAvgSeries, b));
    const int value = valueY(series(chart.valueSeries, b));
    const int signal = valueY(series(chart.signalSeries, b));
    const int middle = valueY(series(chart.middleSeries, b));
    const int lower = valueY(series(chart.lowerSeries, b));
    result.valueY[static_cast<std::size_t>(k)] = value;
    result.closeY[static_cast<std::size_t>(k)] = close;
    // The first column has no neighbour and joins to itself, which gives a line of one point.
    if (k == 1) previousValue = value, previousClose = close, previousSignal = signal;

    if (k > hidden) {
      if (key == 'D') {
        screen.verticalLine(x, low, close, 15);
      } else if (isV) {
        screen.verticalLine(x, previousClose, close, 15);
      } else {
        screen.verticalLine(x, low, high, 15);
      }
      screen.point(x + 1, close, 15);
    }
    if (k > view.priceAverage) screen.point(x, average, 3);

    if (volumeBars || k > start) {
      if (inKeys(key, "ABEFGIKLMOPQW")) {
        screen.verticalLine(x, previousValue, value, 9);
        screen.point(x + 1, value, 15);
      } else if (key == 'C') {
        // Where points share a pixel the last one wins: the value covers the signal and the middle
        // line, and the lower line covers the value.
        screen.point(x + 1, signal, 11);
        screen.point(x + 1, middle, 7);
        screen.verticalLine(x, previousValue, value, 9);
        screen.point(x + 1, value, 15);
        screen.point(x + 1, lower, 11);
      } else if (key == 'H' || key == 'J') {
        screen.point(x + 1, signal, 3);
        screen.verticalLine(x, previousValue, value, 9);
        screen.point(x + 1, value, 15);
      } else if (key == 'D') {
        const float now = series(chart.closeSeries, b);
        // The comparison uses closes, not values. In the first column the close is compared with
        // itself, which gives the colour 7 for unchanged.
        const float before = k == 1 ? now : series(chart.closeSeries, b - 1);
        const int c = now > before ? 2 : now < before ? 12 : 7;
        if (volumeBars) {
          // The bar stands on y = 347 while the value 0 lies at y = 344, so a volume of zero still
          // shows four pixels.
          screen.verticalLine(x, 347, value, c);
        } else {
          screen.verticalLine(x, previousValue, value, c);
          screen.point(x + 1, value, 15);
        }
      } else if (isV) {
        // The signal's line stands at x and the value's at x + 1, so the two lie side by side and
        // neither hides the other.
        screen.verticalLine(x, previousSignal, signal, 2);
        screen.point(x, signal, 10);
        screen.verticalLine(x + 1, previousValue, value, 4);
        screen.point(x + 1, value, 12);
      }
    }
    // Updated for hidden columns as well, so the first visible line joins to the true level of the
    // column before it.
    previousValue = value, previousClose = close, previousSignal = signal;
  }
  return result;
}

ReferenceResult referenceChartScreen(const BarWindow& bars, const ComputedChart& chart,
                                     const ReferenceView& view, std::int64_t firstRecord,
                                     float oexDowFactor) {
  static_cast<void>(oexDowFactor);  // no anchor yet: the pseudo Dow change shows 0
  ReferenceResult result = referenceChart(chart, view);
  ReferenceScreen& screen = result.screen;
  const int w = view.zoom * 3;
  // The right end in drawn columns: 210, 105 or 70 by zoom. The bar under it is 210 in each case.
  const int position = 630 / w;
  screen.verticalLine(w * position, 30, 340, 3);
  const int bar = 210;
  const ThreeDayBar& day = bars[static_cast<std::size_t>(bar - 1)];
  const float close = series(chart.closeSeries, bar);
  const float average = series(chart.priceAvgSeries, bar);
  auto f = [](std::string_view pattern, double v) { return zo::formatPattern(pattern, v); };
  screen.text(1, 35, f("####.#", static_cast<double>(close)), 15);
  screen.text(1, 45, f("###.#", 0), 15);
  screen.text(1, 55, f("####.#", 0), 15);
  // The record on which the bar ends, with three days to a bar: a first record of 71 gives 210 x 3
  // + 71 - 1 = 700.
  screen.text(2, 1, f("####", static_cast<double>(bar * 3 + firstRecord - 1)), 15);
  screen.text(2, 7, f("######", static_cast<double>(day.date)), 15);
  screen.text(2, 14, f("####.#", static_cast<double>(close)), 15);
  screen.text(2, 21, f("####.#", static_cast<double>(average)), 3);
  screen.text(2, 28, f("####.##", static_cast<double>(day.volSum)), 15);
  screen.text(2, 37, f("######.###", static_cast<double>(series(chart.valueSeries, bar))),
              chart.indicator->key == 'V' ? 4 : 9);
  screen.text(2, 48, "P.LN= " + f("###.##", 0), 10);
  screen.text(2, 63, "I.LN= " + f("######.###", 0), 4);
  const float difference = close - average;
  screen.text(3, 2, f("###.##", static_cast<double>(difference)),
              difference > 0   ? 10
              : difference < 0 ? 12
                               : 4);
  return result;
}

// Returns an empty string when the pictures agree. The first limit differences are listed by
// position, but the count goes on to the end, so the total is right even when the list is cut
// short.
std::string describeDifferences(const platform::GraphicsCanvas& canvas, const ReferenceScreen& expected,
                                int limit) {
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (canvas.pixel(x, y) == expected.at(x, y)) continue;
      if (count < limit)
        out << "(" << x << "," << y << ") drawn " << canvas.pixel(x, y) << " expected " << expected.at(x, y)
            << "; ";
      ++count;
    }
  }
  if (count > 0) out << count << " pixels differ";
  return out.str();
}

}  // namespace zo::chart::testing
