/*
 * Builds the list of named canvases that the printout tests encode and compare. The ready test
 * canvases come first, then one chart screen for each entry of the indicator table, computed from
 * the same bars and default settings. The list is made on the first call and kept, so later calls
 * return the same charts.
 */
#include "printed_charts.h"

#include "draw_fixtures.h"
#include "test_canvases.h"
#include "zo/chart/chart_screen.h"
#include "zo/chart/indicators.h"

namespace zo::test {

const std::vector<NamedChart>& printedCharts() {
  static const std::vector<NamedChart> charts = [] {
    std::vector<NamedChart> all;
    for (NamedCanvas& canvas : testCanvases()) all.push_back({canvas.name, canvas.canvas});
    const std::int64_t endRecord = chart::testing::breadthRecordCount();
    const chart::BarWindow bars = chart::testing::breadthBars(endRecord);
    const chart::ChartSettings settings;
    for (const chart::IndicatorInfo& indicator : chart::indicatorTable()) {
      const chart::testing::PickedChart picked = chart::testing::pickChart(bars, settings, indicator.key, 1);
      NamedChart drawn{std::string("indicator ") + indicator.key, {}};
      // The marker and the zoom counter start afresh for each indicator, so no chart depends on
      // the one drawn before.
      chart::MarkerState marker;
      std::int16_t chartsSinceZoom = picked.menu.chartsSinceZoom;
      const chart::ReadoutSource source{bars, picked.computed, chart::firstRecordOf(endRecord),
                                        settings.oexDowFactor};
      chart::drawChartScreen(drawn.canvas, marker, chartsSinceZoom, picked.computed,
                             chart::chartViewFrom(picked.menu, settings, "OEX"), source);
      all.push_back(std::move(drawn));
    }
    return all;
  }();
  return charts;
}

}  // namespace zo::test
