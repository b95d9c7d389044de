/*
 * Recognises and reads the ways a date can be written. A column goes first to chooseDateForm,
 * which settles one form from the look of its texts or gives a refusal; readDate then turns each
 * text into a calendar day under that form. Both split slash dates with the same helper, so they
 * agree on what counts as one. Nothing here throws: a bad text comes back as nullopt, an unsettled
 * column as a refusal message.
 */
#include "zo/outside/date_forms.h"

#include <array>

namespace zo::brx {
namespace {

struct FormName {
  DateForm form;
  std::string_view name;
};
// Lookups in both directions and the list in messages all read this table, so its order is the
// order users see.
constexpr std::array kFormNames{
    FormName{DateForm::Iso, "YYYY-MM-DD"},        FormName{DateForm::Compact, "YYYYMMDD"},
    FormName{DateForm::Short, "YYMMDD"},          FormName{DateForm::MonthFirst, "MM/DD/YYYY"},
    FormName{DateForm::DayFirst, "DD/MM/YYYY"},   FormName{DateForm::DayFirstDots, "DD.MM.YYYY"},
};

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Does no checking: callers pass digits only, and at most six of them, so the int cannot overflow.
int number(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// The last gate for the numeric forms: 02/30/2024 splits well but stops here, as February 2024 has
// 29 days.
std::optional<CalendarDate> named(int year, int month, int day) {
  const CalendarDate date{year, month, day};
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

// "A<sep>B<sep>YYYY" with one or two digits for A and B: the two first parts.
std::optional<std::pair<int, int>> twoPartsAndYear(std::string_view text, char separator, int& year) {
  // A third separator lands in the year part and fails its digit test, so "1/2/2024/5" is refused.
  // `year` is written only on success.
  const auto first = text.find(separator);
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view y = text.substr(second + 1);
  if (!allDigits(a) || !allDigits(b) || a.size() > 2 || b.size() > 2 || !allDigits(y) || y.size() != 4)
    return std::nullopt;
  year = number(y);
  return std::pair{number(a), number(b)};
}

}  // namespace

std::string_view dateFormName(DateForm form) {
  for (const FormName& entry : kFormNames) {
    if (entry.form == form) return entry.name;
  }
  return {};
}

std::optional<DateForm> dateFormNamed(std::string_view name) {
  for (const FormName& entry : kFormNames) {
    if (entry.name == name) return entry.form;
  }
  return std::nullopt;
}

std::string dateFormNames() {
  std::string names;
  for (const FormName& entry : kFormNames) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return names;
}

// Judges by look alone, so a result does not promise that readDate accepts the text: "2026/11/30"
// counts as MonthFirst here, yet its four-digit first part fails there. Seven digits fit no form.
std::optional<DateForm> dateFormOf(std::string_view text) {
  if (text.size() == 10 && text[4] == '-') return DateForm::Iso;
  if (allDigits(text) && text.size() == 8) return DateForm::Compact;
  if (allDigits(text) && text.size() <= 6) return DateForm::Short;
  if (text.find('/') != std::string_view::npos) return DateForm::MonthFirst;
  if (text.find('.') != std::string_view::npos) return DateForm::DayFirstDots;
  return std::nullopt;
}

std::optional<CalendarDate> readDate(std::string_view text, DateForm form) {
  int year = 0;
  switch (form) {
    case DateForm::Iso:
      return parseIsoDate(text);
    case DateForm::Compact:
      if (!allDigits(text) || text.size() != 8) return std::nullopt;
      return named(number(text.substr(0, 4)), number(text.substr(4, 2)), number(text.substr(6, 2)));
    case DateForm::Short: {
      if (!allDigits(text) || text.size() > 6) return std::nullopt;
      // Missing leading zeros do no harm because the parts are split off by arithmetic: "50103"
      // gives 5, 1 and 3, so 2005-01-03.
      const int yymmdd = number(text);
      return named(fullYear(yymmdd / 10000), yymmdd / 100 % 100, yymmdd % 100);
    }
    case DateForm::MonthFirst:
      if (const auto parts = twoPartsAndYear(text, '/', year)) return named(year, parts->first, parts->second);
      return std::nullopt;
    case DateForm::DayFirst:
      if (const auto parts = twoPartsAndYear(text, '/', year)) return named(year, parts->second, parts->first);
      return std::nullopt;
    case DateForm::DayFirstDots:
      if (const auto parts = twoPartsAndYear(text, '.', year)) return named(year, parts->second, parts->first);
      return std::nullopt;
  }
  return std::nullopt;
}

DateFormChoice chooseDateForm(std::span<const std::string_view> dates) {
  if (dates.empty()) return {DateForm::Iso, ""};
  const std::optional<DateForm> first = dateFormOf(dates.front());
  if (!first) {
    return {std::nullopt, "the date \"" + std::string(dates.front().substr(0, 40)) + "\" is of no form brx knows (" +
                              dateFormNames() + ")"};
  }
  if (*first == DateForm::DayFirstDots) {
    return {std::nullopt, "dates like \"" + std::string(dates.front().substr(0, 40)) +
                              "\" are read when their form is given: --date-format DD.MM.YYYY"};
  }
  // The remaining forms have a fixed order of parts, so the first date settles them; a later text
  // of another form fails in readDate.
  if (*first != DateForm::MonthFirst) return {first, ""};
  bool monthFirstShown = false;
  for (const std::string_view text : dates) {
    int year = 0;
    const auto parts = twoPartsAndYear(text, '/', year);
    if (!parts) continue;  // the row's own reading says what is wrong with it
    // One such date refuses the whole column, even after 03/15/2024 has shown the month first,
    // since 15/03/2024 cannot be read that way.
    if (parts->first > 12) {
      return {std::nullopt, "the date \"" + std::string(text) +
                                "\" has its day first: give --date-format DD/MM/YYYY (or MM/DD/YYYY)"};
    }
    if (parts->second > 12) monthFirstShown = true;
  }
  // A column of dates like 03/04/2024 ends here, because both readings name a real day and a wrong
  // guess would go unnoticed.
  if (!monthFirstShown) {
    return {std::nullopt,
            "no date shows whether the month or the day comes first: give --date-format MM/DD/YYYY or "
            "DD/MM/YYYY"};
  }
  return {DateForm::MonthFirst, ""};
}

}  // namespace zo::brx
