/*
 * Judges one daily record in two ways: one path collects a message for each problem, the other
 * gives a yes or no and stops at the first failure. Both want a valid date, finite non-negative
 * amounts, a finite index close and volumes that add up, so a rule changed in one must be changed
 * in the other.
 */
#include "zo/outside/record_rules.h"

#include <cmath>

#include "zo/outside/calendar_date.h"
#include "zo/outside/daily_bytes.h"

namespace zo::brx {

std::vector<std::string> recordProblems(const DailyRecord& record) {
  std::vector<std::string> problems;
  const YymmddReading date = readYymmdd(record.date);
  if (!date.date) {
    problems.push_back("date " + numberText(record.date) + " is not a valid YYMMDD date (" + date.problem +
                       ")");
  }
  struct Field {
    const char* name;
    float value;
  };
  const Field amounts[] = {{"advancing issues", record.adv},
                           {"declining issues", record.dec},
                           {"total volume", record.vol},
                           {"up volume", record.upVol},
                           {"down volume", record.downVol}};
  for (const Field& field : amounts) {
    // Finiteness is tested first: NaN < 0 is false, so the sign test alone would let NaN pass.
    if (!std::isfinite(field.value)) {
      problems.push_back(std::string(field.name) + " " + numberText(field.value) + " is not a finite number");
    } else if (field.value < 0) {
      problems.push_back(std::string(field.name) + " " + numberText(field.value) + " is negative");
    }
  }
  // A negative close is accepted; NaN and infinities are not.
  if (!std::isfinite(record.oex)) {
    problems.push_back("index close " + numberText(record.oex) + " is not a finite number");
  }
  // A total that is not finite already has its own message above, so the sum is not reported
  // against it.
  if (std::isfinite(record.vol) && !volumesAddUp(record)) {
    problems.push_back("up volume " + numberText(record.upVol) + " + down volume " +
                       numberText(record.downVol) + " is above the total volume " + numberText(record.vol));
  }
  return problems;
}

bool isSoundRecord(const DailyRecord& record) { return isYymmddDate(record.date) && amountsAreSound(record); }

bool amountsAreSound(const DailyRecord& record) {
  for (const float amount : {record.adv, record.dec, record.vol, record.upVol, record.downVol}) {
    if (!std::isfinite(amount) || amount < 0) return false;
  }
  return std::isfinite(record.oex) && volumesAddUp(record);
}

}  // namespace zo::brx
