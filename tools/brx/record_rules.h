#pragma once
// What makes one daily record sound, as `brx check` reports it and `brx import` refuses it:
// one set of rules for both, so that nothing imported is later reported as a problem.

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
// Whether up and down volume add up to at most the total (the sum in double precision, so
// that no rounding of its own hides or invents a problem); all that is left to check of
// amounts that are known to be finite and not negative.
inline bool volumesAddUp(const DailyRecord& record) {
  return static_cast<double>(record.upVol) + static_cast<double>(record.downVol) <=
         static_cast<double>(record.vol);
}

}  // namespace zo::brx
