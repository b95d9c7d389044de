/*
 * Splits a typed entry line into seven items and turns them into the single-precision values of a
 * daily record. splitEntryLine fills the items, firstUnstorableValue looks for one that single
 * precision cannot hold, and entryValues converts them in the order they were typed.
 */
#include "zo/keyin/entry_values.h"

#include <cmath>
#include <limits>

#include "zo/shared/numbers.h"
#include "zo/shared/prompts.h"
#include "zo/shared/token_splitter.h"

namespace zo::keyin {

// Casting a double beyond float's range is undefined in C++, so 1e39 becomes infinity before it
// could reach the cast.
float toSingle(double value) {
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

RecordNumberCheck checkRecordNumber(float recordNumber, std::int64_t recordCount) {
  if (recordNumber == 0) return RecordNumberCheck::StartOver;
  // The next record after the last is a record number too: the day is appended.
  return isRecordNumberOf(recordNumber, recordCount + 1) ? RecordNumberCheck::Valid
                                                         : RecordNumberCheck::Refused;
}

std::size_t splitEntryLine(const std::string& line, std::array<std::string, kEntryValues>& items) {
  std::size_t count = 0;
  if (line.empty()) return count;  // an empty text would continue an earlier split
  for (std::string value = nextToken(line, kEntryDelimiters); !value.empty();
       value = nextToken({}, kEntryDelimiters)) {
    // An eighth value ends the split with a count of 8 before it could be stored past the array.
    // Fewer than seven leave the remaining items unchanged.
    if (++count > kEntryValues) break;
    items[count - 1] = value;
  }
  return count;
}

DailyRecord entryValues(const std::array<std::string, kEntryValues>& items) {
  const auto value = [&items](std::size_t number) { return toSingle(textToNumber(items[number - 1])); };
  return {value(1), value(2), value(3), value(4), value(5), value(6), value(7)};
}

std::optional<UnstorableValue> firstUnstorableValue(const std::array<std::string, kEntryValues>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double value = textToNumber(items[i]);
    // A value that does not fit is either too large, as 1e39, or too close to 0, as 1e-60;
    // comparing its size with 1 tells the two apart.
    if (!fitsSingle(value)) return UnstorableValue{i, std::fabs(value) > 1};
  }
  return std::nullopt;
}

std::string entryValuesText(const DailyRecord& values) {
  // Same order as the entry line; two blanks part the values, and none are put before the first.
  const float all[] = {values.date,  values.adv,     values.dec, values.vol,
                       values.upVol, values.downVol, values.oex};
  std::string text;
  for (const float value : all) {
    if (!text.empty()) text += "  ";
    text += freeFormatText(value);
  }
  return text;
}

}  // namespace zo::keyin
