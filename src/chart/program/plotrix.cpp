#include "zo/plotrix/plotrix.h"

#include "zo/chart/compute_chart.h"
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
  for (;;) {
    const chart::IndicatorInfo& indicator = runIndicatorMenu(machine, menu, context);
    const chart::ComputedChart computed =
        chart::computeChart(bars, context.settings, chart::chartParameters(menu), run);
    // The chart's drawing and key loop come next; until then the menu follows at once.
    static_cast<void>(indicator);
    static_cast<void>(computed);
  }
}

}  // namespace zo::plotrix
