/*
 * Converts the stored defaults into chart settings: the four averaging lengths are rounded to
 * 16-bit integers, the factor and fractions pass unchanged.
 */
#include "zo/chart/chart_settings.h"

#include <algorithm>

#include "zo/shared/numbers.h"

namespace zo::chart {

ChartSettings chartSettingsFrom(const ChartDefaults& defaults) {
  return ChartSettings{
      toInt16(defaults.priceAverage), defaults.oexDowFactor,          toInt16(defaults.shortDtoAverage),
      toInt16(defaults.longAverage),  toInt16(defaults.shortAverage), defaults.envelopeFraction,
      defaults.obOsFraction};
}

// Raises a length of 0 or less to 1, because PriceAverage divides by it.
std::int16_t effectivePriceAverage(const ChartSettings& settings) {
  return std::max<std::int16_t>(settings.priceAverage, 1);
}

std::int16_t effectiveShortDtoAverage(const ChartSettings& settings) {
  return std::max<std::int16_t>(settings.shortDtoAverage, 1);
}

}  // namespace zo::chart
