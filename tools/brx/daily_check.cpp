#include "daily_check.h"

#include <cmath>

#include "calendar_date.h"
#include "daily_bytes.h"

namespace zo::brx {
namespace {

std::string recordLabel(std::size_t number) { return "record " + std::to_string(number) + ": "; }

void checkValues(const DailyRecord& record, std::size_t number, std::vector<std::string>& problems) {
  const std::string label = recordLabel(number);
  const YymmddReading date = readYymmdd(record.date);
  if (!date.date) {
    problems.push_back(label + "date " + numberText(record.date) + " is not a valid YYMMDD date (" +
                       date.problem + ")");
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
    if (!std::isfinite(field.value)) {
      problems.push_back(label + field.name + " " + numberText(field.value) + " is not a finite number");
    } else if (field.value < 0) {
      problems.push_back(label + field.name + " " + numberText(field.value) + " is negative");
    }
  }
  if (!std::isfinite(record.oex)) {
    problems.push_back(label + "index close " + numberText(record.oex) + " is not a finite number");
  }
  // The sum in double precision, so that no rounding of its own hides or invents a problem.
  if (static_cast<double>(record.upVol) + static_cast<double>(record.downVol) >
      static_cast<double>(record.vol)) {
    problems.push_back(label + "up volume " + numberText(record.upVol) + " + down volume " +
                       numberText(record.downVol) + " is above the total volume " + numberText(record.vol));
  }
}

void checkOrder(const DailyRecord& previous, const DailyRecord& current, std::size_t number,
                std::vector<std::string>& problems) {
  if (!std::isfinite(previous.date) || !std::isfinite(current.date) || current.date > previous.date) return;
  const std::string label = recordLabel(number);
  const std::string previousText =
      "record " + std::to_string(number - 1) + " (" + dateText(previous.date) + ")";
  if (current.date == previous.date) {
    problems.push_back(label + "date " + dateText(current.date) + " repeats the date of " + previousText);
    return;
  }
  std::string problem = label + "date " + dateText(current.date) + " is before the date of " + previousText;
  const YymmddReading before = readYymmdd(previous.date);
  const YymmddReading after = readYymmdd(current.date);
  if (before.date && after.date && before.date->year == 1999 && after.date->year == 2000) {
    problem +=
        ": the file runs from a year written 99 into a year written 00, and such a file sorts wrongly "
        "for the chart's date search";
  }
  problems.push_back(problem);
}

}  // namespace

DailyCheck checkDailyBytes(std::string_view bytes) {
  DailyCheck check;
  const std::vector<DailyRecord> records = decodeRecords(bytes);
  check.recordCount = records.size();
  if (bytes.size() % kRecordSize != 0) {
    check.problems.push_back("length " + std::to_string(bytes.size()) + " bytes is not a multiple of 28: " +
                             std::to_string(bytes.size() % kRecordSize) + " bytes after record " +
                             std::to_string(records.size()) + " are not a whole record");
  }
  if (!records.empty()) {
    check.firstDate = records.front().date;
    check.lastDate = records.back().date;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    checkValues(records[i], i + 1, check.problems);
    if (i > 0) checkOrder(records[i - 1], records[i], i + 1, check.problems);
  }
  return check;
}

}  // namespace zo::brx
