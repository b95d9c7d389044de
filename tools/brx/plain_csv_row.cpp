#include "plain_csv_row.h"

#include <cstdint>
#include <cstring>

#include "csv_number.h"

namespace zo::brx {
namespace {

// The row is copied behind a comma of its own, so that the loops below stop at that comma
// instead of testing for the end at every character. Longer rows take the general reader.
constexpr std::size_t kLongestPlainRow = 160;

unsigned digitOf(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// A plain decimal from `from` up to the next comma, `from` left on that comma.
bool readPlainValue(const char*& from, float& value) {
  const char* p = from;  // a local pointer: one reached through a reference is written back at every step
  std::uint64_t digits = 0;
  const char* const start = p;
  for (unsigned d; (d = digitOf(*p)) <= 9; ++p) digits = digits * 10 + d;
  std::size_t count = static_cast<std::size_t>(p - start), fractionDigits = 0;
  if (count == 0) return false;
  if (*p == '.') {
    const char* const point = ++p;
    for (unsigned d; (d = digitOf(*p)) <= 9; ++p) digits = digits * 10 + d;
    fractionDigits = static_cast<std::size_t>(p - point);
    if (fractionDigits == 0) return false;
    count += fractionDigits;
  }
  from = p;
  return *p == ',' && exactDecimal(digits, count, fractionDigits, value);
}

bool readPlainDate(const char*& p, CalendarDate& day) {
  const char* const start = p;
  while (*p != ',') ++p;
  const std::string_view field(start, static_cast<std::size_t>(p - start));
  if (field.size() == 10) {
    const std::optional<CalendarDate> iso = parseIsoDate(field);
    if (!iso || iso->year < kFirstStorableYear || iso->year > kLastStorableYear) return false;
    day = *iso;
    return true;
  }
  if (field.empty() || field.size() > 6) return false;
  int number = 0;
  for (const char c : field) {
    const unsigned d = digitOf(c);
    if (d > 9) return false;
    number = number * 10 + static_cast<int>(d);
  }
  // As yymmddDate reads the number, without its checks for what whole digits cannot be.
  day = CalendarDate{fullYear(number / 10000), number / 100 % 100, number % 100};
  return isValidDate(day);
}

}  // namespace

bool readPlainCsvRow(std::string_view line, CalendarDate& day, DailyRecord& record) {
  if (line.size() > kLongestPlainRow) return false;
  char row[kLongestPlainRow + 1];
  std::memcpy(row, line.data(), line.size());
  const char* const end = row + line.size();
  row[line.size()] = ',';
  const char* p = row;
  if (!readPlainDate(p, day) || p == end) return false;
  for (float* value : {&record.adv, &record.dec, &record.vol, &record.upVol, &record.downVol}) {
    if (!readPlainValue(++p, *value) || p == end) return false;
  }
  // The last value ends the line, at the comma put behind it.
  return readPlainValue(++p, record.oex) && p == end;
}

}  // namespace zo::brx
