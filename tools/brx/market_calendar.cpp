/*
 * Decides which days are trading days by building the holiday list of a year and ruling out
 * weekends and the days on it. Rules for the nth or last weekday, Easter and shifted fixed dates
 * feed that list. tradingDaysEndingOn walks back through the calendar with the same test.
 */
#include "market_calendar.h"

#include <algorithm>

namespace zo::brx {
namespace {

// These must match the numbering weekday() returns, with Sunday as 0.
constexpr int kMonday = 1;
constexpr int kThursday = 4;
constexpr int kSaturday = 6;
constexpr int kSunday = 0;

CalendarDate nthWeekdayOfMonth(int year, int month, int wantedWeekday, int n) {
  CalendarDate date{year, month, 1};
  // Third Monday of January 2026: the 1st is a Thursday, so the shift is (1 - 4 + 7) % 7 = 4, and
  // 4 + 14 days lead to the 19th. Adding 7 keeps the remainder from going negative.
  const int shift = (wantedWeekday - weekday(date) + 7) % 7;
  return addDays(date, shift + 7 * (n - 1));
}

CalendarDate lastWeekdayOfMonth(int year, int month, int wantedWeekday) {
  CalendarDate date{year, month, daysInMonth(year, month)};
  // The last Monday of May 2026: the 31st is a Sunday, the shift is 6, and the result is the 25th.
  const int shift = (weekday(date) - wantedWeekday + 7) % 7;
  return addDays(date, -shift);
}

CalendarDate observed(const CalendarDate& date) {
  const int day = weekday(date);
  if (day == kSaturday) return addDays(date, -1);
  if (day == kSunday) return addDays(date, 1);
  return date;
}

std::vector<CalendarDate> holidaysOf(int year) {
  std::vector<CalendarDate> holidays;
  const CalendarDate newYear{year, 1, 1};
  // Moving a Saturday back would land on 31 December of the year before, which this year's list
  // must not hold.
  if (weekday(newYear) != kSaturday) holidays.push_back(observed(newYear));
  holidays.push_back(nthWeekdayOfMonth(year, 1, kMonday, 3));
  holidays.push_back(nthWeekdayOfMonth(year, 2, kMonday, 3));
  holidays.push_back(addDays(easterSunday(year), -2));
  holidays.push_back(lastWeekdayOfMonth(year, 5, kMonday));
  if (year >= 2022) holidays.push_back(observed({year, 6, 19}));
  holidays.push_back(observed({year, 7, 4}));
  holidays.push_back(nthWeekdayOfMonth(year, 9, kMonday, 1));
  holidays.push_back(nthWeekdayOfMonth(year, 11, kThursday, 4));
  holidays.push_back(observed({year, 12, 25}));
  return holidays;
}

}  // namespace

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
CalendarDate easterSunday(int year) {
  // All divisions drop the remainder. For 2026, h is 12, l is 2 and m is 0, so 128 / 31 gives
  // month 4 and 128 % 31 + 1 gives day 5.
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return {year, month, day};
}

bool isMarketHoliday(const CalendarDate& date) {
  // One year's list is enough, because no shifted holiday leaves its own year.
  const std::vector<CalendarDate> holidays = holidaysOf(date.year);
  return std::find(holidays.begin(), holidays.end(), date) != holidays.end();
}

bool isTradingDay(const CalendarDate& date) {
  const int day = weekday(date);
  return day != kSaturday && day != kSunday && !isMarketHoliday(date);
}

std::vector<CalendarDate> tradingDaysEndingOn(const CalendarDate& last, int count) {
  std::vector<CalendarDate> days;
  // Only trading days count towards the total, so the walk covers more calendar days than that; a
  // count of zero or less gives an empty list.
  for (CalendarDate date = last; static_cast<int>(days.size()) < count; date = addDays(date, -1)) {
    if (isTradingDay(date)) days.push_back(date);
  }
  // Collected newest first, so the order is turned round for callers that expect the oldest first.
  std::reverse(days.begin(), days.end());
  return days;
}

}  // namespace zo::brx
