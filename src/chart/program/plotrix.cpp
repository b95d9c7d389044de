#include "zo/plotrix/plotrix.h"

#include "zo/chart/chart_screen.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/print/print_chart.h"
#include "zo/chart/three_day_bars.h"
#include "zo/plotrix/chart_start.h"
#include "zo/plotrix/indicator_menu.h"
#include "zo/shared/daily_file.h"

namespace zo::plotrix {

void runPlotrix(platform::Machine& machine) {
  const ChartStart start = runChartStart(machine);
  const chart::BarWindow bars = chart::loadBars(DailyFile{}, start.lastRecord);

  const MenuContext context{start.endRecord, chart::chartSettingsFrom(start.defaults)};
  chart::MenuState menu;
  chart::applyZoom(menu, 1);
  chart::RunState run;
  chart::MarkerState marker;  // kept from chart to chart
  for (;;) {
    runIndicatorMenu(machine, menu, context);  // the pick and its answers are in `menu`
    const chart::ComputedChart computed =
        chart::computeChart(bars, context.settings, chart::chartParameters(menu), run);
    const chart::ReadoutSource source{bars, computed, start.firstRecord, context.settings.oexDowFactor};
    chart::showChart(
        machine, marker, menu.chartsSinceZoom, computed,
        chart::chartViewFrom(menu, context.settings, start.priceLabel), source, [&machine, &start] {
          chart::printChart(machine, machine.canvas, start.memo.printerType, start.memo.printerPort);
        });
  }
}

}  // namespace zo::plotrix
