#pragma once
// Calendar dates and the daily file's YYMMDD numbers (two-digit year x 10,000 + month x 100
// + day). Two-digit years 50-99 are 1950-1999, 00-49 are 2000-2049.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zo::brx {

struct CalendarDate {
  int year = 2000;  // four digits
  int month = 1;
  int day = 1;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The days from `from` to `to`, either end open when unset.
struct DayRange {
  std::optional<CalendarDate> from, to;
  bool holds(const CalendarDate& date) const { return (!from || !(date < *from)) && (!to || !(*to < date)); }
};

constexpr int kFirstStorableYear = 1950;
constexpr int kLastStorableYear = 2049;

// (Here, so that the import's row loop has them inline.)
inline bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

inline int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

inline bool isValidDate(const CalendarDate& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= daysInMonth(date.year, date.month);
}

// Days since 1970-01-01 and back.
std::int64_t daysSinceEpoch(const CalendarDate& date);
CalendarDate dateFromDays(std::int64_t days);
CalendarDate addDays(const CalendarDate& date, std::int64_t days);
// 0 Sunday, 1 Monday ... 6 Saturday.
int weekday(const CalendarDate& date);

// The four-digit year of a two-digit one.
inline int fullYear(int twoDigitYear) {
  return twoDigitYear >= 50 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

// A YYMMDD value read from the daily file: the date it names, or why it names none.
struct YymmddReading {
  std::optional<CalendarDate> date;
  std::string problem;  // "day 32 out of range for month 01", ...; empty when date is set
};
YymmddReading readYymmdd(float value);
// The date a YYMMDD value names, without the reason when it names none; and whether it names one.
std::optional<CalendarDate> yymmddDate(float value);
bool isYymmddDate(float value);
// The YYMMDD number of a date in 1950-2049 (exact in single precision).
float toYymmdd(const CalendarDate& date);

std::string formatIsoDate(const CalendarDate& date);  // "2026-11-30"
// Strict YYYY-MM-DD with a real calendar date; nullopt otherwise.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

}  // namespace zo::brx
