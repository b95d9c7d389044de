#include "zo/amendr/record_text.h"

#include <array>
#include <cmath>
#include <limits>

#include "zo/shared/numbers.h"
#include "zo/shared/token_splitter.h"

namespace zo::amendr {
namespace {

std::array<float, kValueCount> fieldsOf(const DailyRecord& r) {
  return {r.date, r.adv, r.dec, r.vol, r.upVol, r.downVol, r.oex};
}

// The item a value shows as in the line: its free-format text without the leading blank.
std::string shownItem(float value) {
  std::string text = freeFormatText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// A typed number as single precision; one beyond its range becomes an infinity (the program
// refuses such a line before it shows the values: firstUnstorableItem).
float toSingle(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

std::string recordText(const DailyRecord& record) {
  std::string line;
  for (const float value : fieldsOf(record)) {
    if (!line.empty()) line += ',';
    line += freeFormatText(value);
  }
  return line;
}

std::vector<std::string> splitRecordText(std::string_view line) {
  std::vector<std::string> items;
  // An empty text would carry on an earlier split instead of starting this one.
  if (line.empty()) return items;
  for (std::string item = nextToken(line, kDelimiters); !item.empty(); item = nextToken("", kDelimiters))
    items.push_back(std::move(item));
  return items;
}

std::optional<DailyRecord> valuesFromItems(const std::vector<std::string>& items, const DailyRecord& stored) {
  if (items.size() < kValueCount) return std::nullopt;
  const std::array<float, kValueCount> old = fieldsOf(stored);
  std::array<float, kValueCount> values{};
  for (std::size_t i = 0; i < kValueCount; ++i)
    values[i] = items[i] == shownItem(old[i]) ? old[i] : toSingle(textToNumber(items[i]));
  return DailyRecord{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

std::optional<UnstorableItem> firstUnstorableItem(const std::vector<std::string>& items,
                                                  const DailyRecord& stored) {
  const std::array<float, kValueCount> old = fieldsOf(stored);
  for (std::size_t i = 0; i < kValueCount && i < items.size(); ++i) {
    if (items[i] == shownItem(old[i])) continue;  // kept bit for bit
    const double number = textToNumber(items[i]);
    if (!fitsSingle(number)) return UnstorableItem{i, std::fabs(number) > 1};
  }
  return std::nullopt;
}

}  // namespace zo::amendr
