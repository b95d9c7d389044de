#pragma once
// What makes one daily record sound, as `brx check` reports it and `brx import` refuses it:
// one set of rules for both, so that nothing imported is later reported as a problem.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::brx {

// Each rule the record breaks, one line each without the record's number ("advancing issues
// -5 is negative"); empty for a sound record.
std::vector<std::string> recordProblems(const DailyRecord& record);
// Whether recordProblems finds nothing, without making its messages (for imports row by row);
// and the same for all but the date (for a record whose date was made from a calendar day).
bool isSoundRecord(const DailyRecord& record);
bool amountsAreSound(const DailyRecord& record);
// Whether up and down volume add up to at most the total. The sum is taken in double
// precision, and allowed to pass the total by the rounding the three stored values may carry
// (each is the nearest single-precision number to its own amount, so a day whose unchanged
// volume is nil may store up + down a unit of the last place above the total).
inline bool volumesAddUp(const DailyRecord& record) {
  const double total = static_cast<double>(record.vol);
  const double sum = static_cast<double>(record.upVol) + static_cast<double>(record.downVol);
  if (sum <= total) return true;
  const double lastPlace = static_cast<double>(std::nextafter(record.vol, std::numeric_limits<float>::infinity())) - total;
  return sum <= total + 2 * lastPlace;
}

}  // namespace zo::brx
