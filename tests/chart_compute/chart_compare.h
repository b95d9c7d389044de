/*
 * Compares a computed chart with the reference chart and reports the first mismatch as a gtest
 * assertion result. matchesReference goes through the six series, then the price and value ranges,
 * then the label, and stops at the first difference. The numbers are compared by their bits, with
 * no tolerance, so the order of float operations matters on both sides.
 */
#pragma once
// Bit-for-bit comparison of the library's chart with the reference computation.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reference_chart.h"
#include "zo/chart/compute_chart.h"

namespace zo::test {

// Unlike ==, this tells 0 from -0 and accepts two NaNs with the same bits.
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first bar (from 1) where the series differ in any bit, 0 when none.
inline int firstDifference(const chart::BarSeries& mine, const Column& reference) {
  // Bar 1 is at index 0 in the chart's series but at index 1 in the reference column.
  for (int bar = 1; bar <= chart::kBarCount; ++bar) {
    if (!sameBits(mine[static_cast<std::size_t>(bar - 1)], reference[static_cast<std::size_t>(bar)]))
      return bar;
  }
  return 0;
}

inline ::testing::AssertionResult matchesReference(const chart::ComputedChart& mine,
                                                   const ReferenceChart& ref) {
  // The table holds references to both charts' series, so nothing is copied; both charts outlive
  // it.
  const struct {
    const char* name;
    const chart::BarSeries& mine;
    const Column& ref;
  } series[] = {{"price average", mine.priceAvgSeries, ref.priceAvg},
                {"high", mine.highSeries, ref.high},
                {"value", mine.valueSeries, ref.value},
                {"signal", mine.signalSeries, ref.signal},
                {"middle", mine.middleSeries, ref.middle},
                {"lower", mine.lowerSeries, ref.lower}};
  for (const auto& s : series) {
    // Bar numbers start at 1, so 0 can stand for no difference and end the condition.
    if (const int bar = firstDifference(s.mine, s.ref)) {
      return ::testing::AssertionFailure()
             << s.name << " differs at bar " << bar << ": " << s.mine[static_cast<std::size_t>(bar - 1)]
             << " vs reference " << s.ref[static_cast<std::size_t>(bar)];
    }
  }
  if (!sameBits(mine.priceRange.min, ref.priceMin) || !sameBits(mine.priceRange.max, ref.priceMax)) {
    return ::testing::AssertionFailure()
           << "price range " << mine.priceRange.min << ".." << mine.priceRange.max << " vs reference "
           << ref.priceMin << ".." << ref.priceMax;
  }
  if (!sameBits(mine.valueRange.min, ref.valueMin) || !sameBits(mine.valueRange.max, ref.valueMax)) {
    return ::testing::AssertionFailure()
           << "value range " << mine.valueRange.min << ".." << mine.valueRange.max << " vs reference "
           << ref.valueMin << ".." << ref.valueMax;
  }
  if (mine.indicatorLabel != ref.label) {
    return ::testing::AssertionFailure()
           << "label '" << mine.indicatorLabel << "' vs reference '" << ref.label << "'";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zo::test
