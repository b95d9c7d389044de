#pragma once
// The breadth of a market counted from its stocks' closes: for each trading day, how many
// stocks rose, fell or stayed, and the volume of each group. Memory follows the calendar (a
// few counters a day), never the number of rows.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "price_history.h"

namespace zo::brx {

// The market's trading days (the index file's days, ascending) and each day's place among them.
class TradingCalendar {
 public:
  explicit TradingCalendar(std::vector<std::int64_t> days);
  std::size_t size() const { return days_.size(); }
  std::int64_t day(std::size_t place) const { return days_[place]; }
  // The place of a calendar day (days since 1970-01-01), or -1 for a day the index lacks.
  std::int64_t placeOf(std::int64_t day) const {
    if (days_.empty() || day < days_.front() || day > days_.back()) return -1;
    return places_[static_cast<std::size_t>(day - days_.front())];
  }

 private:
  std::vector<std::int64_t> days_;
  std::vector<std::int32_t> places_;  // for every calendar day from the first to the last
};

struct DayTally {
  std::int32_t advancing = 0, declining = 0, unchanged = 0;
  // Shares: whole numbers are summed exactly up to 2^53, a million times a market's daily volume.
  double advancingVolume = 0, decliningVolume = 0, unchangedVolume = 0;
  std::int32_t issues() const { return advancing + declining + unchanged; }
};

class BreadthTally {
 public:
  explicit BreadthTally(const TradingCalendar& calendar) : calendar_(&calendar), days_(calendar.size()) {}

  // One stock's history, ascending. A day counts when the stock has a close that day and on
  // its previous trading day, or on the last day it traded before a gap of at most `maxGap`
  // trading days: its close above that close advances, below it declines, equal is unchanged.
  // Its first day, the day after a longer gap, and days the index lacks count for nothing.
  void addStock(std::span<const PriceRow> rows, int maxGap);
  // The counts of another tally over the same calendar.
  void add(const BreadthTally& other);

  const DayTally& at(std::size_t place) const { return days_[place]; }
  // The days stocks traded that the index file lacks, with how many stocks traded on each.
  const std::map<std::int64_t, std::int64_t>& daysWithoutIndex() const { return withoutIndex_; }

 private:
  const TradingCalendar* calendar_;
  std::vector<DayTally> days_;
  std::map<std::int64_t, std::int64_t> withoutIndex_;
};

}  // namespace zo::brx
