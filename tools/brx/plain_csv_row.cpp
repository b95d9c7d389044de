#include "plain_csv_row.h"

#include <cstdint>

#include "csv_number.h"

namespace zo::brx {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal from `from` up to the next comma or `end`; `from` is left after the comma.
// (Read through a local pointer: one reached through a reference would be written back for
// every character, as a character may alias it.)
bool readPlainValue(const char*& from, const char* end, float& value) {
  const char* p = from;
  std::uint64_t digits = 0;
  const char* const start = p;
  while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
  std::size_t count = static_cast<std::size_t>(p - start), fractionDigits = 0;
  if (count == 0) return false;
  if (p != end && *p == '.') {
    const char* const point = ++p;
    while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    fractionDigits = static_cast<std::size_t>(p - point);
    if (fractionDigits == 0) return false;
    count += fractionDigits;
  }
  if (p != end && *p++ != ',') return false;
  from = p;
  return exactDecimal(digits, count, fractionDigits, value);
}

bool readPlainDate(const char*& p, const char* end, CalendarDate& day) {
  const char* const start = p;
  while (p != end && *p != ',') ++p;
  if (p == end) return false;
  const std::string_view field(start, static_cast<std::size_t>(p - start));
  ++p;
  if (field.empty() || field.size() > 10) return false;
  if (field.size() == 10) {
    const std::optional<CalendarDate> iso = parseIsoDate(field);
    if (!iso || iso->year < kFirstStorableYear || iso->year > kLastStorableYear) return false;
    day = *iso;
    return true;
  }
  if (field.size() > 6) return false;
  int number = 0;
  for (const char c : field) {
    if (!isDigit(c)) return false;
    number = number * 10 + (c - '0');
  }
  // As yymmddDate reads the number, without its checks for what whole digits cannot be.
  day = CalendarDate{fullYear(number / 10000), number / 100 % 100, number % 100};
  return isValidDate(day);
}

}  // namespace

bool readPlainCsvRow(std::string_view line, CalendarDate& day, DailyRecord& record) {
  const char* p = line.data();
  const char* const end = p + line.size();
  if (!readPlainDate(p, end, day)) return false;
  for (float* value : {&record.adv, &record.dec, &record.vol, &record.upVol, &record.downVol}) {
    if (p == end || !readPlainValue(p, end, *value)) return false;
  }
  // The last value ends the line.
  return readPlainValue(p, end, record.oex) && p == end && line.back() != ',';
}

}  // namespace zo::brx
