#pragma once
// The days a breadth count gives: each trading day's seven values as the daily file stores
// them, and the days left out with the reason.

#include <cstdint>
#include <optional>
#include <vector>

#include "breadth_tally.h"
#include "zo/shared/daily_file.h"

namespace zo::brx {

struct BreadthDayRules {
  std::optional<std::int64_t> from, to;  // days since 1970-01-01, both included
  // A day on which fewer stocks count is left out; unset: half of the median count.
  std::optional<std::int64_t> minIssues;
};

struct LeftOutDay {
  std::int64_t day = 0;
  std::int64_t issues = 0;  // the stocks that counted (for too few), or traded (without index)
};

struct BreadthDays {
  std::vector<DailyRecord> records;
  double minIssues = 0;                  // the limit the count was held to
  std::vector<LeftOutDay> tooFewIssues;  // trading days with fewer stocks counting
  std::vector<LeftOutDay> withoutIndex;  // days stocks traded that the index file lacks
};

// `indexCloses` holds the index's close of every trading day, in the calendar's order.
// Volumes are summed in shares and stored in millions.
BreadthDays breadthDays(const TradingCalendar& calendar, const BreadthTally& tally,
                        const std::vector<double>& indexCloses, const BreadthDayRules& rules);

}  // namespace zo::brx
