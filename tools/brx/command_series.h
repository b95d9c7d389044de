#pragma once
// brx series: one chart's computation without any screen, as CSV.

#include <string_view>

#include "brx.h"

namespace zo::brx {

int runSeries(const CommandArgs& args, CommandIo& io);
std::string_view seriesDetails();

}  // namespace zo::brx
