#pragma once
// PLOTRIX, the chart program: start-up, the chart window, then the indicator menu loop.

#include "zo/platform/program.h"

namespace zo::plotrix {

void runPlotrix(platform::Machine& machine);

}  // namespace zo::plotrix
