#pragma once
// The bars of the chart benchmarks and probes: 900 plausible days, folded into the window that
// ends with the last of them.

#include <cstdint>

#include "zo/chart/three_day_bars.h"

namespace zo::bench {

constexpr std::int64_t kSampleEnd = 900;

inline const chart::BarWindow& sampleBars() {
  static const chart::BarWindow bars = chart::loadBars(
      [](std::int64_t n) {
        std::uint32_t state = static_cast<std::uint32_t>(n) * 2654435761u;
        state ^= state >> 13;
        const auto r = static_cast<float>(state % 4096u);
        return DailyRecord{static_cast<float>(900101 + n),
                           800 + r / 2,
                           1600 - r / 4,
                           3000 + r,
                           1000 + r / 3,
                           1500 - r / 5,
                           500 + static_cast<float>(n % 97) + r / 100};
      },
      kSampleEnd);
  return bars;
}

}  // namespace zo::bench
