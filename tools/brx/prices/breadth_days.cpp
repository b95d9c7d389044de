/*
 * Turns a tally of rising and falling stocks into daily records, in two passes over the calendar.
 * The first gathers the stock counts of the days in range, from which a limit follows when the
 * rules set none. The second holds each day to that limit and either fills a record or lists the
 * day as left out.
 */
#include "breadth_days.h"

#include <algorithm>

#include "zo/outside/calendar_date.h"

namespace zo::brx {
namespace {

constexpr double kSharesPerStoredUnit = 1e6;

float storedVolume(double shares) {
  return static_cast<float>(shares / kSharesPerStoredUnit);
}

bool inRange(std::int64_t day, const BreadthDayRules& rules) {
  return (!rules.from || day >= *rules.from) && (!rules.to || day <= *rules.to);
}

// The median of the days' counts where any stock counted.
double medianIssues(std::vector<std::int64_t> counts) {
  if (counts.empty()) return 0;
  const std::size_t middle = counts.size() / 2;
  // This puts the upper middle count in its sorted place with nothing larger before it, so the
  // lower middle is the maximum of the front part: 40, 10, 30, 20 gives 30 and 20, a median of 25.
  std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(middle), counts.end());
  const double upper = static_cast<double>(counts[middle]);
  if (counts.size() % 2 == 1) return upper;
  const double lower =
      static_cast<double>(*std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(middle)));
  return (lower + upper) / 2;
}

}  // namespace

BreadthDays breadthDays(const TradingCalendar& calendar, const BreadthTally& tally,
                        const std::vector<double>& indexCloses, const BreadthDayRules& rules) {
  BreadthDays days;
  std::vector<std::int64_t> counts;
  for (std::size_t place = 0; place < calendar.size(); ++place) {
    if (inRange(calendar.day(place), rules) && tally.at(place).issues() > 0) counts.push_back(tally.at(place).issues());
  }
  // A median of 25 makes the limit 12.5; with no counts it is 0, and the zero test below still
  // leaves the days out.
  days.minIssues = rules.minIssues ? static_cast<double>(*rules.minIssues) : medianIssues(counts) / 2;
  for (std::size_t place = 0; place < calendar.size(); ++place) {
    const std::int64_t day = calendar.day(place);
    if (!inRange(day, rules)) continue;
    const DayTally& count = tally.at(place);
    // No stock counting is never a day, whatever the limit.
    if (count.issues() == 0 || static_cast<double>(count.issues()) < days.minIssues) {
      days.tooFewIssues.push_back({day, count.issues()});
      continue;
    }
    DailyRecord record;
    record.date = toYymmdd(dateFromDays(day));
    record.adv = static_cast<float>(count.advancing);
    record.dec = static_cast<float>(count.declining);
    // Unchanged volume enters the total alone, so vol can exceed upVol and downVol together.
    record.vol = storedVolume(count.advancingVolume + count.decliningVolume + count.unchangedVolume);
    record.upVol = storedVolume(count.advancingVolume);
    record.downVol = storedVolume(count.decliningVolume);
    record.oex = static_cast<float>(indexCloses[place]);
    days.records.push_back(record);
  }
  for (const auto& [day, stocks] : tally.daysWithoutIndex()) {
    if (inRange(day, rules)) days.withoutIndex.push_back({day, stocks});
  }
  return days;
}

}  // namespace zo::brx
