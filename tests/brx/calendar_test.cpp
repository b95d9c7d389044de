/*
 * Checks the market calendar and the reading and writing of dates against values fixed in advance.
 * One table of closings from 2021 to 2026 serves two tests: the first asks that each entry be a
 * holiday, the second walks all days of those years and asks that nothing else but weekends be
 * closed. Changing a holiday rule therefore means changing the table as well. Further tests cover
 * years outside the table, Easter, counting back over trading days, and the two date forms, YYMMDD
 * numbers and ISO text.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "market_calendar.h"
#include "zo/outside/calendar_date.h"

namespace zo::brx {
namespace {

// Published NYSE full-day closings 2021-2026, without one-off closings.
const CalendarDate kKnownHolidays[] = {
    {2021, 1, 1},   {2021, 1, 18},  {2021, 2, 15},  {2021, 4, 2},   {2021, 5, 31},  {2021, 7, 5},
    {2021, 9, 6},   {2021, 11, 25}, {2021, 12, 24}, {2022, 1, 17},  {2022, 2, 21},  {2022, 4, 15},
    {2022, 5, 30},  {2022, 6, 20},  {2022, 7, 4},   {2022, 9, 5},   {2022, 11, 24}, {2022, 12, 26},
    {2023, 1, 2},   {2023, 1, 16},  {2023, 2, 20},  {2023, 4, 7},   {2023, 5, 29},  {2023, 6, 19},
    {2023, 7, 4},   {2023, 9, 4},   {2023, 11, 23}, {2023, 12, 25}, {2024, 1, 1},   {2024, 1, 15},
    {2024, 2, 19},  {2024, 3, 29},  {2024, 5, 27},  {2024, 6, 19},  {2024, 7, 4},   {2024, 9, 2},
    {2024, 11, 28}, {2024, 12, 25}, {2025, 1, 1},   {2025, 1, 20},  {2025, 2, 17},  {2025, 4, 18},
    {2025, 5, 26},  {2025, 6, 19},  {2025, 7, 4},   {2025, 9, 1},   {2025, 11, 27}, {2025, 12, 25},
    {2026, 1, 1},   {2026, 1, 19},  {2026, 2, 16},  {2026, 4, 3},   {2026, 5, 25},  {2026, 6, 19},
    {2026, 7, 3},   {2026, 9, 7},   {2026, 11, 26}, {2026, 12, 25},
};

TEST(MarketCalendar, KnownHolidaysAreHolidays) {
  for (const CalendarDate& day : kKnownHolidays) {
    EXPECT_TRUE(isMarketHoliday(day)) << formatIsoDate(day);
    EXPECT_FALSE(isTradingDay(day)) << formatIsoDate(day);
  }
}

// Since every day in the range is compared, a holiday missing from the table fails here just as a
// wrong rule does. It also holds the day number and weekday against chrono's.
TEST(MarketCalendar, EveryOtherWeekdayTradesAndWeekendsNever) {
  // Checked against std::chrono's calendar, which shares nothing with ours.
  using namespace std::chrono;
  for (sys_days day = sys_days{2021y / 1 / 1}; day <= sys_days{2026y / 12 / 31}; day += days{1}) {
    const year_month_day ymd{day};
    // Chrono's month and day convert only to unsigned, hence the double casts.
    const CalendarDate date{static_cast<int>(ymd.year()),
                            static_cast<int>(static_cast<unsigned>(ymd.month())),
                            static_cast<int>(static_cast<unsigned>(ymd.day()))};
    // Chrono's weekday is spelled out in full because the plain name finds this project's own
    // function, the one called below.
    const bool weekend = std::chrono::weekday{day} == Saturday || std::chrono::weekday{day} == Sunday;
    const bool holiday =
        std::find(std::begin(kKnownHolidays), std::end(kKnownHolidays), date) != std::end(kKnownHolidays);
    EXPECT_EQ(isTradingDay(date), !weekend && !holiday) << formatIsoDate(date);
    // Both count from 1970-01-01 as day 0.
    EXPECT_EQ(daysSinceEpoch(date), day.time_since_epoch().count()) << formatIsoDate(date);
    // Both number the weekdays from Sunday as 0.
    EXPECT_EQ(weekday(date), static_cast<int>(std::chrono::weekday{day}.c_encoding())) << formatIsoDate(date);
  }
}

// In 2021 June 19 fell on a Saturday, so the Friday before is the day that would wrongly close if
// the Juneteenth rule had no first year.
TEST(MarketCalendar, ObservanceRules) {
  struct Case {
    CalendarDate day;
    bool holiday;
    const char* why;
  };
  const Case cases[] = {
      {{2021, 12, 31}, false, "New Year on a Saturday is not made up on the Friday before"},
      {{2023, 1, 2}, true, "New Year on a Sunday moves to Monday"},
      {{2021, 6, 18}, false, "no Juneteenth before 2022"},
      {{2027, 6, 18}, true, "Juneteenth on a Saturday moves to Friday"},
      {{2022, 6, 20}, true, "Juneteenth on a Sunday moves to Monday"},
      {{2026, 7, 3}, true, "July 4 on a Saturday moves to Friday"},
      {{2027, 12, 24}, true, "Christmas on a Saturday moves to Friday"},
      {{2022, 12, 26}, true, "Christmas on a Sunday moves to Monday"},
      {{2026, 11, 27}, false, "the day after Thanksgiving trades"},
      {{2019, 4, 19}, true, "Good Friday 2019"},
      {{2000, 4, 21}, true, "Good Friday 2000"},
  };
  for (const Case& c : cases) EXPECT_EQ(isMarketHoliday(c.day), c.holiday) << c.why;
}

// Includes dates near both ends of the range: March 23 in 2008, and April 25 in 2038, the latest
// Easter can fall. Good Friday is two days earlier, so 2024's March 31 matches March 29 in the
// table.
TEST(MarketCalendar, EasterSunday) {
  const std::pair<int, CalendarDate> cases[] = {{2000, {2000, 4, 23}}, {2008, {2008, 3, 23}},
                                                {2019, {2019, 4, 21}}, {2024, {2024, 3, 31}},
                                                {2025, {2025, 4, 20}}, {2038, {2038, 4, 25}}};
  for (const auto& [year, sunday] : cases) EXPECT_EQ(easterSunday(year), sunday) << year;
}

// The end day counts as one of the four and the result runs oldest first. Going back from Monday
// the 29th, the weekend and Christmas are passed over.
TEST(MarketCalendar, TradingDaysEndingOnCountsBackwards) {
  const std::vector<CalendarDate> days = tradingDaysEndingOn({2025, 12, 29}, 4);
  EXPECT_EQ(days,
            std::vector<CalendarDate>({{2025, 12, 23}, {2025, 12, 24}, {2025, 12, 26}, {2025, 12, 29}}));
}

// Years from 50 up belong to the 1900s and those below to the 2000s. Leading zeros vanish in a
// number, so 103 is 000103, or 2000-01-03. Writing the date back must give the same value.
TEST(Yymmdd, ReadsValidDatesWithTheCenturyRule) {
  const std::pair<float, CalendarDate> cases[] = {
      {261130, {2026, 11, 30}}, {103, {2000, 1, 3}},     {491231, {2049, 12, 31}}, {500101, {1950, 1, 1}},
      {991231, {1999, 12, 31}}, {240229, {2024, 2, 29}}, {229, {2000, 2, 29}},
  };
  for (const auto& [value, date] : cases) {
    const YymmddReading reading = readYymmdd(value);
    // The date is dereferenced next, so a failed reading has to end the test here.
    ASSERT_TRUE(reading.date.has_value()) << value << ": " << reading.problem;
    EXPECT_EQ(*reading.date, date) << value;
    EXPECT_EQ(toYymmdd(date), value);
  }
}

// The month is judged before the day: 0 has neither, and the month is what gets reported. 250229
// fails because 2025 is no leap year.
TEST(Yymmdd, NamesWhyAValueIsNoDate) {
  const std::pair<float, const char*> cases[] = {
      {250132, "day 32 out of range for month 01"},
      {250100, "day 00 out of range for month 01"},
      {250229, "day 29 out of range for month 02"},
      {251301, "month 13 out of range"},
      {250001, "month 00 out of range"},
      {0, "month 00 out of range"},
      {250101.5f, "not a whole number"},
      {-250101, "negative"},
      {1000101, "more than six digits"},
      {std::numeric_limits<float>::quiet_NaN(), "not a number"},
      {std::numeric_limits<float>::infinity(), "not a number"},
  };
  for (const auto& [value, problem] : cases) {
    const YymmddReading reading = readYymmdd(value);
    EXPECT_FALSE(reading.date.has_value()) << value;
    EXPECT_EQ(reading.problem, problem) << value;
  }
}

// 1900 was no leap year and 2000 was, so February 29 tells the century rule apart. The other bad
// texts break the form: a missing zero, slashes, a short year, a stray letter or a leading space.
TEST(IsoDate, ParsesOnlyRealDatesInStrictForm) {
  EXPECT_EQ(parseIsoDate("2026-11-30"), (CalendarDate{2026, 11, 30}));
  EXPECT_EQ(parseIsoDate("2000-02-29"), (CalendarDate{2000, 2, 29}));
  for (const char* bad : {"1900-02-29", "2025-02-29", "2025-13-01", "2025-00-10", "2025-1-01", "2025/01/02",
                          "25-01-02", "2025-01-0x", " 2025-01-02", ""}) {
    EXPECT_FALSE(parseIsoDate(bad).has_value()) << bad;
  }
  EXPECT_EQ(formatIsoDate({1950, 1, 2}), "1950-01-02");
}

}  // namespace
}  // namespace zo::brx
