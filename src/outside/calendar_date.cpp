/*
 * Converts between calendar dates, day counts from 1970-01-01, YYMMDD numbers held in a float, and
 * YYYY-MM-DD text. Day arithmetic goes through the day count: addDays and weekday start from
 * daysSinceEpoch, and dateFromDays is its inverse. The YYMMDD readers share yymmddFields, which
 * only splits the number, so each of them still has to ask isValidDate whether the day exists.
 */
#include "zo/outside/calendar_date.h"

#include <cmath>
#include <cstdio>

namespace zo::brx {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// Howard Hinnant's days-from-civil algorithm.
std::int64_t daysSinceEpoch(const CalendarDate& date) {
  // Years are counted from March, so January and February belong to the year before; a leap day
  // then ends its year and shifts no later month.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so 399 is taken off first to round down: year -1 gives era -1
  // and yearOfEra 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month;
  // With March as month 0, 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365, or the last day of an era would spill into a
  // year 400: 146096 - 100 + 4 - 1 = 145999, which gives 399.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

CalendarDate addDays(const CalendarDate& date, std::int64_t days) {
  return dateFromDays(daysSinceEpoch(date) + days);
}

int weekday(const CalendarDate& date) {
  const std::int64_t days = daysSinceEpoch(date);  // 1970-01-01 was a Thursday
  // The remainder can be negative, so 7 is added before the shift that makes Sunday 0 and Thursday
  // 4: day -1 gives 10 % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

namespace {

// The date of a YYMMDD value in `date`, which may then name no day; false for a value that
// cannot be one at all (not a whole number from 0 to 991231).
bool yymmddFields(float value, CalendarDate& date) {
  // Not NaN, infinite, negative or above 991231, and whole (exact: such numbers are below 2^24).
  if (!(value >= 0 && value <= 991231)) return false;
  const int number = static_cast<int>(value);
  if (static_cast<float>(number) != value) return false;
  date = CalendarDate{fullYear(number / 10000), number / 100 % 100, number % 100};
  return true;
}

}  // namespace

std::optional<CalendarDate> yymmddDate(float value) {
  CalendarDate date;
  if (!yymmddFields(value, date) || !isValidDate(date)) return std::nullopt;
  return date;
}

bool isYymmddDate(float value) {
  CalendarDate date;
  return yymmddFields(value, date) && isValidDate(date);
}

YymmddReading readYymmdd(float value) {
  if (const std::optional<CalendarDate> date = yymmddDate(value)) return {date, ""};
  auto fail = [](std::string problem) { return YymmddReading{std::nullopt, std::move(problem)}; };
  // NaN has to be caught first: it fails the comparison with 0 and would otherwise be reported as
  // not whole.
  if (!std::isfinite(value)) return fail("not a number");
  if (value < 0) return fail("negative");
  if (value != std::floor(value)) return fail("not a whole number");
  if (value > 991231) return fail("more than six digits");
  // The tests above leave a whole number from 0 to 991231, which an int holds exactly.
  const int number = static_cast<int>(value);
  const int twoDigitYear = number / 10000;
  const int month = number / 100 % 100;
  const int day = number % 100;
  if (month < 1 || month > 12) {
    return fail("month " + twoDigits(month) + " out of range");
  }
  const CalendarDate date{fullYear(twoDigitYear), month, day};
  if (!isValidDate(date)) {
    return fail("day " + twoDigits(day) + " out of range for month " + twoDigits(month));
  }
  return {date, ""};
}

float toYymmdd(const CalendarDate& date) {
  // The century is lost: 1999-12-31 gives 991231 but 2000-01-01 gives 101, so these values do not
  // sort by date across it.
  return static_cast<float>((date.year % 100) * 10000 + date.month * 100 + date.day);
}

std::string formatIsoDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [text](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const CalendarDate date{digits(0, 4), digits(5, 2), digits(8, 2)};
  // digits gives -1 for a character that is no digit; the year is tested for that here, the month
  // and day by isValidDate.
  if (date.year < 0 || !isValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace zo::brx
