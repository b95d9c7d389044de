/*
 * Counts rising, falling and unchanged stocks by trading day. The calendar turns a day number into
 * a place, and that place indexes the tallies. A stock's close is compared with its last one on
 * the calendar, and two tallies are summed place by place, so both need the same calendar.
 */
#include "breadth_tally.h"

namespace zo::brx {

TradingCalendar::TradingCalendar(std::vector<std::int64_t> days) : days_(std::move(days)) {
  if (days_.empty()) return;
  // Days 100, 101 and 104 give the places 0, 1, -1, -1, 2.
  places_.assign(static_cast<std::size_t>(days_.back() - days_.front() + 1), -1);
  for (std::size_t place = 0; place < days_.size(); ++place)
    places_[static_cast<std::size_t>(days_[place] - days_.front())] = static_cast<std::int32_t>(place);
}

void BreadthTally::addStock(std::span<const PriceRow> rows, int maxGap) {
  std::int64_t previousPlace = -1;
  double previousClose = 0;
  for (const PriceRow& row : rows) {
    const std::int64_t place = calendar_->placeOf(row.day);
    if (place < 0) {
      ++withoutIndex_[row.day];
      continue;
    }
    // From place 4 to place 7 two trading days are missing, so the close counts when maxGap is 2
    // or more.
    if (previousPlace >= 0 && place - previousPlace - 1 <= maxGap) {
      DayTally& day = days_[static_cast<std::size_t>(place)];
      if (row.close > previousClose) {
        ++day.advancing;
        day.advancingVolume += row.volume;
      } else if (row.close < previousClose) {
        ++day.declining;
        day.decliningVolume += row.volume;
      } else {
        ++day.unchanged;
        day.unchangedVolume += row.volume;
      }
    }
    // Moved on even after too long a gap, so that the stock's next close has a base to compare
    // with.
    previousPlace = place;
    previousClose = row.close;
  }
}

void BreadthTally::add(const BreadthTally& other) {
  for (std::size_t place = 0; place < days_.size(); ++place) {
    DayTally& day = days_[place];
    const DayTally& more = other.days_[place];
    day.advancing += more.advancing;
    day.declining += more.declining;
    day.unchanged += more.unchanged;
    day.advancingVolume += more.advancingVolume;
    day.decliningVolume += more.decliningVolume;
    day.unchangedVolume += more.unchangedVolume;
  }
  for (const auto& [day, stocks] : other.withoutIndex_) withoutIndex_[day] += stocks;
}

}  // namespace zo::brx
