#include "zo/plotrix/plotrix.h"

#include "zo/chart/chart_screen.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/print/print_chart.h"
#include "zo/chart/three_day_bars.h"
#include "zo/plotrix/chart_start.h"
#include "zo/plotrix/indicator_menu.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"

namespace zo::plotrix {

void runPlotrix(platform::Machine& machine) {
  const ChartStart start = runChartStart(machine);
  const chart::BarWindow bars = chart::loadBars(DailyFile{}, start.lastRecord);

  const MenuContext context{start.endRecord, chart::chartSettingsFrom(start.defaults)};
  chart::MenuState menu;
  chart::applyZoom(menu, 1);
  chart::RunState run;
  chart::MarkerState marker;  // kept from chart to chart
  // The chart's last record goes into MEM1 once the indicator menu is on the screen, so that
  // the rewrite does not hold up the first screen. MEM1 is read again under the writer lock and
  // only its last record set: a printer choice made since the start stays.
  const auto recordLastRecord = [&start] { changeUserMemo({.lastRecord = start.memo.lastRecord}); };
  for (bool first = true;; first = false) {
    // The pick and its answers are in `menu`.
    runIndicatorMenu(machine, menu, context, first ? recordLastRecord : std::function<void()>{});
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
