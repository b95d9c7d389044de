/*
 * Writes the chart as two comma-separated tables in one stream. Dates come from the bar window and
 * the other columns from the chart at the same index, so both arguments must stem from the same
 * window. Stream errors are not checked here; that is left to the caller.
 */
#include "zo/chart/series_csv.h"

#include "zo/shared/numbers.h"

namespace zo::chart {

void writeSeriesCsv(std::ostream& out, const BarWindow& bars, const ComputedChart& chart) {
  out << "bar,date,close,price_average,high,low,value,signal,middle,lower\n";
  for (std::size_t at = 0; at < bars.size(); ++at) {
    out << at + 1 << ',' << shortestRoundTrip(bars[at].date) << ','
        << shortestRoundTrip(chart.closeSeries[at]) << ',' << shortestRoundTrip(chart.priceAvgSeries[at])
        << ',' << shortestRoundTrip(chart.highSeries[at]) << ',' << shortestRoundTrip(chart.lowSeries[at])
        << ',' << shortestRoundTrip(chart.valueSeries[at]) << ',' << shortestRoundTrip(chart.signalSeries[at])
        << ',' << shortestRoundTrip(chart.middleSeries[at]) << ',' << shortestRoundTrip(chart.lowerSeries[at])
        << '\n';
  }
  // These ranges skip the early bars, so they can be narrower than the columns above.
  out << "\nrange,min,max\n";
  out << "price," << shortestRoundTrip(chart.priceRange.min) << ',' << shortestRoundTrip(chart.priceRange.max)
      << '\n';
  out << "value," << shortestRoundTrip(chart.valueRange.min) << ',' << shortestRoundTrip(chart.valueRange.max)
      << '\n';
}

}  // namespace zo::chart
