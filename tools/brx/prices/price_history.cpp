#include "price_history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zo::brx {
namespace {

enum Column { kDate, kClose, kAdjClose, kVolume, kColumns };
constexpr std::array<std::string_view, kColumns> kColumnNames{"date", "close", "adjclose", "volume"};

// The usual spellings of each column, as headerKey writes them.
struct Spellings {
  std::array<std::string_view, 5> names;
  bool has(std::string_view key) const {
    return std::find(names.begin(), names.end(), key) != names.end() && !key.empty();
  }
};
constexpr std::array<Spellings, kColumns> kSpellings{{
    {{"date", "day", "tradedate", "timestamp", ""}},
    {{"close", "closeprice", "last", "price", "pxlast"}},
    {{"adjclose", "adjustedclose", "adjclosingprice", "adjustedclosingprice", ""}},
    {{"volume", "vol", "sharevolume", "shares", ""}},
}};

[[noreturn]] void refuse(std::size_t line, const std::string& reason) {
  throw PriceFileError("line " + std::to_string(line) + ": " + reason);
}

// The next line of `text` from `at` (without its line end), moving `at` past it.
std::string_view nextLine(std::string_view text, std::size_t& at) {
  const std::size_t end = text.find_first_of("\r\n", at);
  const std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  if (end == std::string_view::npos) {
    at = text.size();
  } else {
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return line;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isBlankLine(std::string_view line) {
  return line.empty() || (isBlank(line.front()) && std::all_of(line.begin(), line.end(), isBlank));
}

std::string_view trimmedField(std::string_view field) {
  while (!field.empty() && isBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
  return field;
}

// Where each column stands in the header: by the map where it names one, else by spelling.
std::array<int, kColumns> placeColumns(std::string_view header, char separator, const PriceReadOptions& options) {
  const std::vector<std::string> names = splitFields(header, separator);
  std::array<int, kColumns> place{-1, -1, -1, -1};
  for (int column = 0; column < kColumns; ++column) {
    const auto named = options.columns.find(std::string(kColumnNames[static_cast<std::size_t>(column)]));
    for (std::size_t i = 0; i < names.size() && place[static_cast<std::size_t>(column)] < 0; ++i) {
      const std::string key = headerKey(names[i]);
      const bool match =
          named != options.columns.end()
              ? key == headerKey(named->second)
              : kSpellings[static_cast<std::size_t>(column)].has(key);
      if (match) place[static_cast<std::size_t>(column)] = static_cast<int>(i);
    }
    if (named != options.columns.end() && place[static_cast<std::size_t>(column)] < 0) {
      throw PriceFileError("line 1: the header has no column \"" + named->second + "\" (--columns " +
                           std::string(kColumnNames[static_cast<std::size_t>(column)]) + "=)");
    }
  }
  if (place[kDate] < 0) throw PriceFileError("line 1: the header has no date column (--columns date=NAME)");
  if (place[kClose] < 0 && place[kAdjClose] < 0)
    throw PriceFileError("line 1: the header has no close column (--columns close=NAME)");
  return place;
}

// One line split into its fields in one pass over its bytes; the fields are left untrimmed.
struct LineFields {
  static constexpr std::size_t kRoom = 32;
  std::array<std::string_view, kRoom> fields;
  std::size_t count = 0;
  bool quoted = false;  // a quote in the line: the general splitter reads it
  std::string_view line;
};

// The bytes a row's splitting stops at: the separator, a quote and the line ends.
struct StopBytes {
  explicit StopBytes(char sep) : separator(sep) {}
  char separator;
  bool at(char c) const { return c == separator || c == '\n' || c == '\r' || c == '"'; }
#ifdef __SSE2__
  // A bit for each of the 16 bytes at `p` that is one of them.
  unsigned maskOf(const char* p) const {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(separator)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }
#endif
};

// A bit for each byte of the (at most) 16 from `p` on, before `end`, that splitting stops
// at: sixteen compared at once where the processor can.
unsigned stopMask(const char* p, const char* end, const StopBytes& stops) {
#ifdef __SSE2__
  if (end - p >= 16) return stops.maskOf(p);
#endif
  unsigned mask = 0;
  for (unsigned i = 0; i < 16 && p + i < end; ++i) mask |= stops.at(p[i]) ? 1u << i : 0u;
  return mask;
}

// Splits the line that starts at `p` and returns where the next one starts.
const char* splitLine(const char* p, const char* end, const StopBytes& stops, LineFields& out) {
  const char* const start = p;
  const char* field = p;
  out.count = 0;
  out.quoted = false;
  const auto finish = [&](const char* at) {
    if (out.count < LineFields::kRoom) out.fields[out.count++] = std::string_view(field, static_cast<std::size_t>(at - field));
    out.line = std::string_view(start, static_cast<std::size_t>(at - start));
    if (at < end && *at == '\r') ++at;
    if (at < end && *at == '\n') ++at;
    return at;
  };
  for (const char* block = p; block < end; block += 16) {
    for (unsigned mask = stopMask(block, end, stops); mask != 0; mask &= mask - 1) {
      const char* const at = block + __builtin_ctz(mask);
      if (*at == '\n' || *at == '\r') return finish(at);
      if (*at == '"') {
        out.quoted = true;
      } else {
        if (out.count < LineFields::kRoom) out.fields[out.count++] = std::string_view(field, static_cast<std::size_t>(at - field));
        field = at + 1;
      }
    }
  }
  return finish(end);
}

// A plain decimal ("1244.44", "1900") of at most 15 digits: its digits as a whole number and
// the power of ten are both exact in double precision, so one division gives the correctly
// rounded value, as std::from_chars does, at a fraction of its cost.
std::optional<double> plainDecimal(std::string_view field) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr std::size_t kMostDigits = 15;
  const char* p = field.data();
  const char* const end = p + field.size();
  std::uint64_t digits = 0;
  const auto digitAt = [](const char* at) { return static_cast<unsigned>(*at - '0'); };
  for (; p < end && digitAt(p) < 10; ++p) digits = digits * 10 + digitAt(p);
  std::size_t count = static_cast<std::size_t>(p - field.data()), fraction = 0;
  if (p < end && *p == '.') {
    const char* const point = ++p;
    for (; p < end && digitAt(p) < 10; ++p) digits = digits * 10 + digitAt(p);
    fraction = static_cast<std::size_t>(p - point);
    count += fraction;
  }
  if (p != end || count == 0 || count > kMostDigits) return std::nullopt;
  return static_cast<double>(digits) / kPowers[fraction];
}

// Dates to day numbers, the quick way for the ISO dates most files hold: a date in the same
// month as the one before it is that month's first day plus its own.
class DayNumbers {
 public:
  explicit DayNumbers(DateForm form) : form_(form) {}

  std::optional<std::int64_t> dayOf(std::string_view text) {
    if (form_ == DateForm::Iso && text.size() == 10 && monthLength_ > 0 && text.compare(0, 8, month_, 8) == 0) {
      const unsigned tens = static_cast<unsigned>(text[8] - '0'), ones = static_cast<unsigned>(text[9] - '0');
      const unsigned day = tens * 10 + ones;
      if (tens < 10 && ones < 10 && day >= 1 && day <= monthLength_) return monthStart_ + day - 1;
    }
    const std::optional<CalendarDate> date = readDate(text, form_);
    if (!date) return std::nullopt;
    if (form_ == DateForm::Iso) {
      std::copy_n(text.data(), 8, month_);
      monthStart_ = daysSinceEpoch({date->year, date->month, 1});
      monthLength_ = static_cast<unsigned>(daysInMonth(date->year, date->month));
    }
    return daysSinceEpoch(*date);
  }

 private:
  DateForm form_;
  char month_[8] = {};  // "YYYY-MM-" of the last ISO date read
  std::int64_t monthStart_ = 0;
  unsigned monthLength_ = 0;
};

// A price or volume: a plain decimal the quick way, else as the table's number style reads it.
std::optional<double> fieldNumber(std::string_view field, NumberStyle style) {
  if (!style.decimalComma) {
    if (const std::optional<double> plain = plainDecimal(field)) return plain;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error == std::errc() && end == field.data() + field.size() && !style.decimalComma) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
  const std::optional<std::string> plain = plainNumber(field, style);
  if (!plain) return std::nullopt;
  const auto [plainEnd, plainError] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
  if (plainError != std::errc() || plainEnd != plain->data() + plain->size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool isNoValue(std::string_view field) {
  // A field that starts with a digit holds a number, or is refused as one (the quick answer
  // for nearly every field).
  if (!field.empty() && field.front() >= '0' && field.front() <= '9') return false;
  return field.empty() || field == "null" || field == "NULL" || field == "NaN" || field == "nan" || field == "-";
}

}  // namespace

std::map<std::string, std::string> parsePriceColumns(std::string_view text) {
  std::map<std::string, std::string> columns;
  for (const std::string& entry : splitFields(text, ',')) {
    const std::size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    if (equals == std::string::npos || equals + 1 == entry.size() ||
        std::find(kColumnNames.begin(), kColumnNames.end(), name) == kColumnNames.end()) {
      throw PriceFileError("--columns: \"" + entry + "\" is not NAME=COLUMN with NAME one of date, close, adjclose, volume");
    }
    columns[name] = entry.substr(equals + 1);
  }
  return columns;
}

void readPriceHistory(std::string_view text, const PriceReadOptions& options, std::vector<PriceRow>& rows) {
  rows.clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t at = 0;
  std::size_t lineNumber = 0;
  std::string_view header;
  while (at < text.size() && header.empty()) {
    ++lineNumber;
    header = nextLine(text, at);
    if (isBlankLine(header)) header = {};
  }
  if (header.empty()) throw PriceFileError("holds no header and no rows");
  const char separator = detectSeparator(header);
  const std::array<int, kColumns> place = placeColumns(header, separator, options);
  const bool adjusted = options.useAdjustedClose && place[kAdjClose] >= 0;
  const int closeColumn = adjusted || place[kClose] < 0 ? place[kAdjClose] : place[kClose];
  const int needed = std::max({place[kDate], closeColumn, place[kVolume]}) + 1;

  // The fields of a row, trimmed, those of a quoted line through the general splitter.
  LineFields split;
  const StopBytes stops(separator);
  std::vector<std::string> quotedFields;
  const char* const end = text.data() + text.size();
  const auto fieldsOf = [&](std::size_t number) {
    if (split.quoted) {
      quotedFields = splitFields(split.line, separator);
      split.count = std::min(quotedFields.size(), LineFields::kRoom);
      for (std::size_t i = 0; i < split.count; ++i) split.fields[i] = quotedFields[i];
    }
    if (split.count < static_cast<std::size_t>(needed))
      refuse(number, "has " + std::to_string(split.count) + " fields, the header more");
    for (const int column : {place[kDate], closeColumn, place[kVolume]}) {
      if (column >= 0) split.fields[static_cast<std::size_t>(column)] = trimmedField(split.fields[static_cast<std::size_t>(column)]);
    }
    return split.fields.data();
  };

  // A form given is for the dates whose look leaves it open (slashes, dots); a file of ISO or
  // compact dates is read by their look whatever was given. Without one, the form is chosen
  // from the first date, and for slash dates from all of them.
  std::optional<DateForm> form;
  {
    std::vector<std::string> dates;
    std::size_t number = lineNumber;
    for (const char* p = text.data() + at; p < end;) {
      p = splitLine(p, end, stops, split);
      ++number;
      if (isBlankLine(split.line)) continue;
      dates.emplace_back(fieldsOf(number)[place[kDate]]);
      const std::optional<DateForm> look = dateFormOf(dates.front());
      if (look == DateForm::Iso || look == DateForm::Compact || look == DateForm::Short) form = look;
      if (form || options.dateForm || look != DateForm::MonthFirst) break;
    }
    if (!form && options.dateForm) form = options.dateForm;
    if (!form) {
      const std::vector<std::string_view> views(dates.begin(), dates.end());
      const DateFormChoice choice = chooseDateForm(views);
      if (!choice.form) throw PriceFileError(choice.refusal);
      form = choice.form;
    }
  }

  DayNumbers days(*form);
  bool descending = false;
  for (const char* p = text.data() + at; p < end;) {
    p = splitLine(p, end, stops, split);
    ++lineNumber;
    if (isBlankLine(split.line)) continue;
    const std::string_view* field = fieldsOf(lineNumber);
    const std::optional<std::int64_t> day = days.dayOf(field[place[kDate]]);
    if (!day) refuse(lineNumber, shownField(field[place[kDate]]) + " is not a date of the form " +
                                      std::string(dateFormName(*form)));
    const std::string_view closeText = field[closeColumn];
    if (isNoValue(closeText)) continue;
    const std::optional<double> close = fieldNumber(closeText, options.numbers);
    if (!close || *close < 0) refuse(lineNumber, "the close " + shownField(closeText) + " is not a price");
    double volume = 0;
    if (place[kVolume] >= 0 && !isNoValue(field[place[kVolume]])) {
      const std::optional<double> read = fieldNumber(field[place[kVolume]], options.numbers);
      if (!read || *read < 0) refuse(lineNumber, "the volume " + shownField(field[place[kVolume]]) + " is not a volume");
      volume = *read;
    }
    const PriceRow row{*day, *close, volume};
    if (!rows.empty()) {
      if (rows.size() == 1 && row.day < rows.back().day) descending = true;
      if (descending ? row.day >= rows.back().day : row.day <= rows.back().day) {
        refuse(lineNumber, "the date " + formatIsoDate(dateFromDays(row.day)) + (row.day == rows.back().day ? " comes twice" : " is out of order"));
      }
    }
    rows.push_back(row);
  }
  if (descending) std::reverse(rows.begin(), rows.end());
}

}  // namespace zo::brx
