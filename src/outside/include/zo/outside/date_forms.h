#pragma once
// The ways outside files write a date, and the reading of each: YYYY-MM-DD, YYYYMMDD, YYMMDD,
// MM/DD/YYYY (the forms taken without being named), DD/MM/YYYY and DD.MM.YYYY (taken when
// named, since a day-first date cannot be told from a month-first one by its look alone).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zo/outside/calendar_date.h"

namespace zo::brx {

enum class DateForm { Iso, Compact, Short, MonthFirst, DayFirst, DayFirstDots };

// "YYYY-MM-DD", "YYYYMMDD", "YYMMDD", "MM/DD/YYYY", "DD/MM/YYYY", "DD.MM.YYYY".
std::string_view dateFormName(DateForm form);
std::optional<DateForm> dateFormNamed(std::string_view name);
// The names of every form, joined by ", " (for messages and help).
std::string dateFormNames();

// The form a date text is written in as far as its look tells: a slash date is taken as
// MM/DD/YYYY, a dotted one as DD.MM.YYYY; nullopt for a text that is no date of any form.
std::optional<DateForm> dateFormOf(std::string_view text);

// The calendar day a text of that form names; nullopt when it is not of the form or names no
// day. YYMMDD is one to six digits (leading zeros may be left out) and takes the daily file's
// century rule (50-99 are 19xx, 00-49 are 20xx).
std::optional<CalendarDate> readDate(std::string_view text, DateForm form);

// The form of a file's date column, from its first date and, for slash dates, all of them:
// MM/DD/YYYY when a second part above 12 shows it; a refusal (the reason, naming the option
// that settles it) when a first part above 12 shows day-first dates, when no part shows which
// comes first, or when the first date is of no form.
struct DateFormChoice {
  std::optional<DateForm> form;
  std::string refusal;
};
DateFormChoice chooseDateForm(std::span<const std::string_view> dates);

}  // namespace zo::brx
