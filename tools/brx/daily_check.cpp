/*
 * Checks daily records singly and against their predecessor, and words each problem as a line of
 * text. checkDailyBytes puts a length problem first, then hands the decoded records to a
 * DailyChecker, whose callback collects the lines. The checker keeps just a count and the previous
 * record, so records must arrive in file order.
 */
#include "daily_check.h"

#include <cmath>

#include "zo/outside/calendar_date.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/record_rules.h"

namespace zo::brx {
namespace {

std::string recordLabel(std::size_t number) { return "record " + std::to_string(number) + ": "; }

void checkOrder(const DailyRecord& previous, const DailyRecord& current, std::size_t number,
                const std::function<void(const std::string&)>& report) {
  // NaN and infinity have no useful place in an order, so such dates are passed over here.
  if (!std::isfinite(previous.date) || !std::isfinite(current.date) || current.date > previous.date) return;
  const std::string label = recordLabel(number);
  const std::string previousText =
      "record " + std::to_string(number - 1) + " (" + dateText(previous.date) + ")";
  if (current.date == previous.date) {
    report(label + "date " + dateText(current.date) + " repeats the date of " + previousText);
    return;
  }
  std::string problem = label + "date " + dateText(current.date) + " is before the date of " + previousText;
  const YymmddReading before = readYymmdd(previous.date);
  const YymmddReading after = readYymmdd(current.date);
  // A date field of 991231 followed by 103 (2000-01-03) falls although the days ascend, so the
  // message adds the cause.
  if (before.date && after.date && before.date->year == 1999 && after.date->year == 2000) {
    problem +=
        ": the file runs from a year written 99 into a year written 00, and such a file sorts wrongly "
        "for the chart's date search";
  }
  report(problem);
}

}  // namespace

std::optional<std::string> lengthProblem(std::uint64_t length) {
  const std::uint64_t tail = length % kRecordSize;
  // For 60 bytes the tail is 4, reported as standing after record 2.
  if (tail == 0) return std::nullopt;
  return "length " + std::to_string(length) + " bytes is not a multiple of 28: " + std::to_string(tail) +
         " bytes after record " + std::to_string(length / kRecordSize) + " are not a whole record";
}

void DailyChecker::next(const DailyRecord& record) {
  // Counted before the label is made, so the first record is number 1.
  ++count_;
  const std::string label = recordLabel(count_);
  for (const std::string& problem : recordProblems(record)) report_(label + problem);
  if (previous_) checkOrder(*previous_, record, count_, report_);
  // Kept even when the record had problems: each one is compared with its direct neighbour, not
  // with the last good one.
  previous_ = record;
}

DailyCheck checkDailyBytes(std::string_view bytes) {
  DailyCheck check;
  if (const auto problem = lengthProblem(bytes.size())) check.problems.push_back(*problem);
  DailyChecker checker([&check](const std::string& problem) { check.problems.push_back(problem); });
  const std::vector<DailyRecord> records = decodeRecords(bytes);
  for (const DailyRecord& record : records) checker.next(record);
  check.recordCount = records.size();
  // Without a whole record both dates stay unset.
  if (!records.empty()) {
    check.firstDate = records.front().date;
    check.lastDate = records.back().date;
  }
  return check;
}

}  // namespace zo::brx
