#pragma once
// A computed chart as CSV: one row a bar, then the two scale ranges. Every number is written
// in the shortest form that reads back to the same single-precision value.

#include <ostream>

#include "zo/chart/compute_chart.h"
#include "zo/chart/three_day_bars.h"

namespace zo::chart {

// Header row: bar,date,close,price_average,high,low,value,signal,middle,lower
// Then after one blank line: range,min,max / price,... / value,...
void writeSeriesCsv(std::ostream& out, const BarWindow& bars, const ComputedChart& chart);

}  // namespace zo::chart
