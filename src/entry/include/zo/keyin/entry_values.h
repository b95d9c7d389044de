#pragma once
// The typed day of the manual entry: the record number's check, the split of the entry line
// into value texts, and the seven values made from them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zo/shared/daily_file.h"

namespace zo::keyin {

// The values of a day, date first.
inline constexpr std::size_t kEntryValues = 7;
inline constexpr std::size_t kEntryLineLength = 60;
// Blank, comma, TAB and double quote separate the values of an entry line.
inline constexpr std::string_view kEntryDelimiters{" ,\t\"", 4};

// A number as single precision; beyond its range it is an infinity, never undefined.
float toSingle(double value);

enum class RecordNumberCheck {
  StartOver,  // 0: KEYIN starts afresh
  Valid,      // a whole number from 1 to the record count + 1
  Refused,    // negative, not whole, or beyond the record count + 1 (it would leave records undefined)
};
RecordNumberCheck checkRecordNumber(float recordNumber, std::int64_t recordCount);

// Splits `line` into value texts with nextToken, stopping at the eighth. The first seven
// found replace items 1 to 7 in turn; items the line does not reach keep their texts.
// Returns how many values were found, 8 meaning more than seven.
std::size_t splitEntryLine(const std::string& line, std::array<std::string, kEntryValues>& items);

// The seven values from items 1 to 7 (an empty or non-numeric item gives 0).
DailyRecord entryValues(const std::array<std::string, kEntryValues>& items);

// The names of the seven values, as the entry screen lists them.
inline constexpr std::array<std::string_view, kEntryValues> kEntryValueNames{
    "DATE", "ADV", "DEC", "VOL", "UP VOL", "DOWN VOL", "OEX"};

// A value the daily file cannot hold: its item (0 to 6) and whether it is too large (an
// infinity in single precision) or too close to 0 (it would be stored as 0).
struct UnstorableValue {
  std::size_t item = 0;
  bool tooLarge = false;
};
// The first of items 1 to 7 whose number does not fit single precision, if any.
std::optional<UnstorableValue> firstUnstorableValue(const std::array<std::string, kEntryValues>& items);

// The values as the second check shows them: free-format texts joined by two blanks.
std::string entryValuesText(const DailyRecord& values);

}  // namespace zo::keyin
