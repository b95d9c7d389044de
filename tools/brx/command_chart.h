#pragma once
// brx chart: one chart drawn as the chart program draws it, written as an indexed PNG.

#include <string_view>

#include "brx.h"

namespace zo::brx {

int runChart(const CommandArgs& args, CommandIo& io);
std::string_view chartDetails();

}  // namespace zo::brx
