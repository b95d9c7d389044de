#pragma once
// A record as the line of text the user edits, and the line back to the record's values.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::amendr {

inline constexpr std::size_t kValueCount = 7;
// What separates the items of the line: blank, comma, tab and double quote.
inline constexpr std::string_view kDelimiters = " ,\t\"";

// The seven values in record order, each as its free-format text (a leading blank when it
// is not negative), joined by "," with nothing added.
std::string recordText(const DailyRecord& record);

// The items of the line, in order (the program's token splitter, started on `line`).
std::vector<std::string> splitRecordText(std::string_view line);

// The values the first seven items give, or nothing when there are fewer than seven. An item
// the user left as `stored` showed it keeps the stored value bit for bit: seven digits do not
// always give back the same single-precision number. Items after the seventh are not used.
std::optional<DailyRecord> valuesFromItems(const std::vector<std::string>& items, const DailyRecord& stored);

// A changed item whose number single precision cannot hold: its place (0 to 6) and whether it
// is too large (it would be stored as an infinity) or too close to 0 (stored as 0, not being 0).
struct UnstorableItem {
  std::size_t item = 0;
  bool tooLarge = false;
};
// The first of the seven items that is changed from the stored value and cannot be stored.
std::optional<UnstorableItem> firstUnstorableItem(const std::vector<std::string>& items,
                                                  const DailyRecord& stored);

}  // namespace zo::amendr
