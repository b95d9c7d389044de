#pragma once
// What brx series and brx chart share: reading one chart's command line (DIR, --end, --key,
// --periods, --percent, --zoom) and computing that chart with the chart program's own code.

#include <cstdint>
#include <optional>
#include <string>

#include "zo/chart/chart_settings.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/outside/command_args.h"

namespace zo::brx {

std::optional<std::string> option(const ParsedArgs& parsed, const std::string& name);

struct RequestedChart {
  std::int64_t endRecord = 0;
  chart::ChartSettings settings;
  chart::BarWindow bars;
  chart::MenuState menu;
  chart::ComputedChart computed;
};

// Checks the options, reads DIR/BRX.NDX and DIR/DEF1, answers the menu's prompts as the
// options say and computes the chart. Throws UsageError, CommandFailure or PlatformError.
RequestedChart computeRequestedChart(const ParsedArgs& parsed);

}  // namespace zo::brx
