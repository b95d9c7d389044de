#pragma once
// The trading days of the New York Stock Exchange under its usual holiday rules: New Year,
// Martin Luther King day, Presidents day, Good Friday, Memorial day, Juneteenth (from 2022),
// Independence day, Labor day, Thanksgiving and Christmas. A fixed-date holiday on a Saturday
// is taken on the Friday before, on a Sunday on the Monday after; New Year on a Saturday is
// not made up. One-off closings (funerals, storms) are not part of the rules.

#include <vector>

#include "zo/outside/calendar_date.h"

namespace zo::brx {

bool isMarketHoliday(const CalendarDate& date);
bool isTradingDay(const CalendarDate& date);
CalendarDate easterSunday(int year);
// The `count` trading days that end with `last` (included if it is one), oldest first.
std::vector<CalendarDate> tradingDaysEndingOn(const CalendarDate& last, int count);

}  // namespace zo::brx
