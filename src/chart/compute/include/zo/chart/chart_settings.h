#pragma once
// The chart defaults as the chart program holds them: the whole-number items rounded to
// 16-bit integers (halves to even), the fractions as read.

#include <cstdint>

#include "zo/shared/settings_files.h"

namespace zo::chart {

struct ChartSettings {
  std::int16_t priceAverage = 30;  // the working copy shown as "P.AVE"
  float oexDowFactor = 8.5f;
  std::int16_t shortDtoAverage = 3;
  std::int16_t longAverage = 20;
  std::int16_t shortAverage = 10;
  float envelopeFraction = .05f;
  float obOsFraction = .6f;
  friend bool operator==(const ChartSettings&, const ChartSettings&) = default;
};

// Items 1, 3, 4 and 5 through zo::toInt16. Values are kept as read, even damaged ones
// (a price average of 0, a negative short length): the computation copes with them, see
// effectivePriceAverage and effectiveShortDtoAverage.
ChartSettings chartSettingsFrom(const ChartDefaults& defaults);

// The length of the price average actually used: below 1 (only from a damaged DEF1) it is
// used as 1, so the average is the close itself instead of a division by zero.
std::int16_t effectivePriceAverage(const ChartSettings& settings);
// The short length of DETREND OSC. actually used: below 1 it is used as 1; a length of -1
// would divide by zero and any negative one makes the short average grow without bound.
std::int16_t effectiveShortDtoAverage(const ChartSettings& settings);

}  // namespace zo::chart
