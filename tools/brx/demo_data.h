#pragma once
// The synthetic market of the demo installation: a fixed number of trading days ending on a
// fixed date, always the same values.

#include <vector>

#include "zo/outside/calendar_date.h"
#include "zo/shared/daily_file.h"

namespace zo::brx {

constexpr CalendarDate kDemoLastDay{2026, 11, 30};
constexpr int kDemoTradingDays = 1300;

std::vector<DailyRecord> demoRecords();

}  // namespace zo::brx
