#pragma once
// The indicator menu shown between charts: the header line of the run's state, the menu of
// eighteen indicators, the key check, the periods and percentage prompts and the zoom
// dialogue.

#include <functional>

#include "zo/chart/chart_settings.h"
#include "zo/chart/indicators.h"
#include "zo/chart/menu_parameters.h"
#include "zo/platform/program.h"

namespace zo::plotrix {

// What the menu shows besides its own state.
struct MenuContext {
  float endRecord = 0;  // "PREV.: #="
  chart::ChartSettings settings;
};

// Runs the menu until the user picks an indicator and returns it, with `menu` holding the
// parameters of the chart. N and ESC switch to the main menu, S ends the program after the
// farewell screen; neither returns. `onShown`, when given, runs once the menu is on the screen,
// before its first key is read.
const chart::IndicatorInfo& runIndicatorMenu(platform::Machine& machine, chart::MenuState& menu,
                                             const MenuContext& context,
                                             const std::function<void()>& onShown = {});

}  // namespace zo::plotrix
