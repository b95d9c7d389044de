/*
 * Turns the text of a table, or of a file holding one series, into dated rows, or refuses the
 * whole text with a ReadRefusal. readTable and readSeriesFile use the first line to settle which
 * column is the date and which hold series, then hand that list of columns to readRows. There the
 * lines are split, one date form is settled for the whole text, the values go through readValue,
 * and the dates must rise from row to row. Header names are matched with the known spellings only
 * after headerKey has reduced them. Nothing is kept from one call to the next.
 */
#include "zo/outside/outside_readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "zo/outside/csv_number.h"

namespace zo::brx {
namespace {

// How many rows are read between two reports of the progress.
constexpr std::size_t kProgressRows = 8192;

// A column of a table: the date, or one series.
struct Column {
  std::optional<Series> series;  // unset: the date
  std::size_t index = 0;
};

// The usual spellings of each column, as headerKey writes them.
struct Spellings {
  std::string_view name;  // "date" or a series name
  std::array<std::string_view, 12> keys;
};
// The keys have to stand as headerKey leaves a name: "Adv. Volume" becomes "advvolume" and so
// finds upvol. The first list that holds a key wins, so a key belongs in one list only. Places a
// list does not fill are empty views.
constexpr std::array kSpellings{
    Spellings{"date", {"date", "day", "tradedate", "tradingdate", "timestamp"}},
    Spellings{"adv", {"adv", "advn", "advances", "advancing", "advancingissues", "advissues", "advancers",
                      "advancingstocks", "upissues", "issuesadvancing"}},
    Spellings{"dec", {"dec", "decl", "decln", "declines", "declining", "decliningissues", "decissues",
                      "decliners", "decliningstocks", "downissues", "issuesdeclining"}},
    Spellings{"vol", {"vol", "volume", "totalvolume", "totvol", "totalvol", "totvolume"}},
    Spellings{"upvol", {"upvol", "upvolume", "advvol", "advvolume", "advv", "advancingvolume",
                        "advancevolume", "upsidevolume", "volumeadvancing"}},
    Spellings{"downvol", {"downvol", "downvolume", "decvol", "decvolume", "declv", "declvol",
                          "declvolume", "decliningvolume", "declinevolume", "downsidevolume", "volumedeclining"}},
    Spellings{"unchvol", {"unchvol", "unchvolume", "unchv", "unchangedvolume", "volumeunchanged"}},
    Spellings{"oex", {"oex", "index", "close", "indexclose", "oexclose", "closingvalue"}},
};

std::optional<std::string_view> spelledAs(std::string_view key) {
  for (const Spellings& spellings : kSpellings) {
    // A header cell that is blank or all punctuation has an empty key, which would equal the
    // unfilled places of a list. Without the test for it, such a column would read as the date,
    // the first list searched.
    if (std::find(spellings.keys.begin(), spellings.keys.end(), key) != spellings.keys.end() && !key.empty())
      return spellings.name;
  }
  return std::nullopt;
}

// An unset result is what Column takes for the date. A name that is neither "date" nor a series
// also comes out unset and would pass for the date, so names must be known ones before they get
// here.
std::optional<Series> seriesOfName(std::string_view name) {
  if (name == "date") return std::nullopt;
  return seriesNamed(name);
}

std::string lineRefusal(const std::string& source, std::size_t line, const std::string& reason) {
  return source + ": line " + std::to_string(line) + ": " + reason;
}

// The value of one field; nullopt for a field that says the day has no value (only where
// `missingAllowed`). Throws ReadRefusal for anything else that is no number.
std::optional<SeriesValue> readValue(std::string_view field, Series series, const ReadOptions& options,
                                     bool missingAllowed, const std::string& source, std::size_t line) {
  const std::string name(seriesName(series));
  // This has to come before the test for an empty field, which would refuse a day that a series
  // file may lack. The match is exact: "Null" goes on to plainNumber like any other text.
  if (missingAllowed && (field.empty() || field == "null" || field == "NULL")) return std::nullopt;
  if (field.empty()) throw ReadRefusal(lineRefusal(source, line, name + " is empty"));
  const std::optional<std::string> plain = plainNumber(field, options.numbers);
  if (!plain) throw ReadRefusal(lineRefusal(source, line, name + " " + shownField(field) + " is not a number"));
  SeriesValue value;
  const CsvNumber single = readCsvNumber(*plain);
  const char* const end = plain->data() + plain->size();
  // Tested before the general error, so that a number beyond what a float holds (about 3.4e38) is
  // reported as out of range and not as "not a number".
  if (single.error == std::errc::result_out_of_range || !std::isfinite(single.value)) {
    throw ReadRefusal(
        lineRefusal(source, line, name + " " + shownField(field) + " is out of the single-precision range"));
  }
  // The number must use up the whole text; characters left over after it refuse the field.
  if (single.error != std::errc() || single.end != end)
    throw ReadRefusal(lineRefusal(source, line, name + " " + shownField(field) + " is not a number"));
  value.single = single.value;
  // Read again from the text, not widened from the float, which would carry its rounding into
  // sums: 0.1 widened is 0.100000001490..., while here it becomes the double nearest 0.1. No error
  // test follows, as the same text has just been read to its end as a finite float.
  std::from_chars(plain->data(), end, value.precise);
  return value;
}

// The rows from `first` on: each line's date and the values of `columns`. A row whose value
// of a series is missing (where allowed) is left out.
DatedRows readRows(const std::vector<TextLine>& lines, std::size_t first, char separator,
                   const std::vector<Column>& columns, const ReadOptions& options, bool missingAllowed,
                   const std::string& source) {
  DatedRows rows;
  rows.source = source;
  std::size_t dateIndex = 0, needed = 0;
  for (const Column& column : columns) {
    if (column.series)
      rows.series.push_back(*column.series);
    else
      dateIndex = column.index;
    // The highest column in use sets the least width of a row: with the date in column 0 and a
    // series in column 4, needed is 5, so a row of four fields is refused, while extra fields are
    // ignored. The indexing of split rows below relies on this.
    needed = std::max(needed, column.index + 1);
  }
  // Every line is split before any value is read, because the date form may have to be chosen from
  // all the dates together. split[i] belongs to lines[first + i]. `first` must not exceed
  // lines.size(), or the subtraction in the reserve wraps round; both callers make sure of a first
  // line.
  std::vector<std::vector<std::string>> split;
  split.reserve(lines.size() - first);
  for (std::size_t i = first; i < lines.size(); ++i) {
    split.push_back(splitFields(lines[i].text, separator));
    if (split.back().size() < needed) {
      throw ReadRefusal(lineRefusal(source, lines[i].number,
                                    std::to_string(split.back().size()) + (split.back().size() == 1 ? " field" : " fields") +
                                        ", expected at least " + std::to_string(needed)));
    }
  }
  DateForm form = DateForm::Iso;
  if (options.dateForm) {
    form = *options.dateForm;
  } else {
    // These views point into the strings of split, which therefore must not change until the form
    // is chosen.
    std::vector<std::string_view> dates;
    dates.reserve(split.size());
    for (const auto& fields : split) dates.emplace_back(fields[dateIndex]);
    const DateFormChoice choice = chooseDateForm(dates);
    if (!choice.form) throw ReadRefusal(source + ": " + choice.refusal);
    form = *choice.form;
  }
  rows.rows.reserve(split.size());
  std::optional<CalendarDate> previous;
  for (std::size_t i = 0; i < split.size(); ++i) {
    // Reports come before rows 0, 8192, 16384 and so on, so 10000 rows give two reports, and none
    // says that all rows are done.
    if (options.progress && i % kProgressRows == 0) options.progress(i, split.size());
    const std::size_t line = lines[first + i].number;
    const std::string& dateField = split[i][dateIndex];
    DatedRow row;
    row.line = line;
    const std::optional<CalendarDate> date = readDate(dateField, form);
    if (!date) {
      throw ReadRefusal(lineRefusal(source, line, "date " + shownField(dateField) + " is not a " +
                                                      std::string(dateFormName(form)) + " date"));
    }
    row.date = *date;
    bool complete = true;
    for (const Column& column : columns) {
      if (!column.series) continue;
      const auto value =
          readValue(split[i][column.index], *column.series, options, missingAllowed, source, line);
      if (value)
        row.values[seriesIndex(*column.series)] = *value;
      else
        complete = false;
    }
    // Equal dates fail this test as well as falling ones; the message then tells the two apart.
    // The row's values have been read by now, so a bad value is reported ahead of a date out of
    // order.
    if (previous && !(*previous < row.date)) {
      const std::string what = formatIsoDate(row.date);
      throw ReadRefusal(lineRefusal(source, line,
                                    *previous == row.date
                                        ? "date " + what + " repeats the date of the row before"
                                        : "date " + what + " is not after " + formatIsoDate(*previous) +
                                              ", the date of the row before (rows must ascend by date)"));
    }
    // Set for a row left out for want of a value too, so its date still counts for the order: the
    // same date on the next row is refused as a repeat.
    previous = row.date;
    if (complete) rows.rows.push_back(row);
  }
  return rows;
}

// The form alone is not enough: the field must also read as a date in it. A field classed as
// MonthFirst is tried with the day first too, so one whose day is above 12 in first place still
// counts.
bool looksLikeDate(std::string_view field) {
  const std::optional<DateForm> form = dateFormOf(field);
  if (!form) return false;
  if (*form == DateForm::MonthFirst) return readDate(field, *form).has_value() || readDate(field, DateForm::DayFirst).has_value();
  return readDate(field, *form).has_value();
}

}  // namespace

std::string_view seriesName(Series series) {
  // Indexed by the enum's value, so the names must keep the order of Series. seriesNamed searches
  // these same names, which keeps the two directions in step.
  static constexpr std::array<std::string_view, kSeriesCount> kNames{"adv",     "dec",     "vol", "upvol",
                                                                     "downvol", "unchvol", "oex"};
  return kNames[seriesIndex(series)];
}

std::optional<Series> seriesNamed(std::string_view name) {
  for (const Series series : kAllSeries) {
    if (seriesName(series) == name) return series;
  }
  return std::nullopt;
}

// Each round takes the text up to the next comma and divides it at its first equals sign, so a
// column name may hold "=" but no comma. "date=Day,adv=Up" gives date -> Day and adv -> Up. A name
// given twice keeps its last column, and an empty text gives an empty map.
std::map<std::string, std::string> parseColumnMap(std::string_view text) {
  std::map<std::string, std::string> columns;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    const auto equals = entry.find('=');
    const std::string name(entry.substr(0, equals));
    if (equals == std::string_view::npos || (name != "date" && !seriesNamed(name)) || equals + 1 == entry.size()) {
      throw ReadRefusal("--columns: " + shownField(entry) +
                        " is not NAME=COLUMN with NAME one of date, adv, dec, vol, upvol, downvol, unchvol, oex");
    }
    columns[name] = std::string(entry.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return columns;
}

// Splits and matches the line as readTable does its header, but knows nothing of columns the user
// has named.
bool recognisesAColumn(std::string_view headerLine) {
  for (const std::string& name : splitFields(headerLine, detectSeparator(headerLine))) {
    if (spelledAs(headerKey(name))) return true;
  }
  return false;
}

DatedRows readTable(std::string_view text, const std::string& source, const ReadOptions& options) {
  const std::vector<TextLine> lines = textLines(text);
  if (lines.empty()) throw ReadRefusal(source + ": empty: expected a header naming the columns");
  const char separator = detectSeparator(lines[0].text);
  const std::vector<std::string> header = splitFields(lines[0].text, separator);
  std::map<std::string, std::size_t> placed;  // "date" or a series name -> its column
  // The user's columns are placed first, so that the spellings below only fill what is left. Where
  // several headers have the same key, the leftmost is taken.
  for (const auto& [name, wanted] : options.columns) {
    const std::string wantedKey = headerKey(wanted);
    const auto found = std::find_if(header.begin(), header.end(),
                                    [&wantedKey](const std::string& h) { return headerKey(h) == wantedKey; });
    if (found == header.end()) {
      throw ReadRefusal(source + ": --columns names " + shownField(wanted) + " for " + name +
                        ", which the header does not have (it has " + shownFields(header) + ")");
    }
    placed[name] = static_cast<std::size_t>(found - header.begin());
  }
  for (std::size_t i = 0; i < header.size(); ++i) {
    const bool mapped = std::any_of(placed.begin(), placed.end(), [i](const auto& p) { return p.second == i; });
    const std::optional<std::string_view> name = spelledAs(headerKey(header[i]));
    // A column the user placed is not also read by its spelling, and a name the user placed takes
    // no second column. With oex=Index and the header "Date,Close,Index", Close is skipped here
    // and does not clash with Index.
    if (mapped || !name || options.columns.contains(std::string(*name))) continue;
    // When the name is already placed, emplace changes nothing and `at` is the earlier entry,
    // which gives the message its first column.
    const auto [at, fresh] = placed.emplace(std::string(*name), i);
    if (!fresh) {
      throw ReadRefusal(source + ": the columns " + shownField(header[at->second]) + " and " +
                        shownField(header[i]) + " both read as " + std::string(*name) +
                        "; choose one with --columns " + std::string(*name) + "=NAME");
    }
  }
  if (!placed.contains("date")) {
    throw ReadRefusal(source + ": no column holds the date (the header has " + shownFields(header) +
                      "); name it with --columns date=NAME");
  }
  std::vector<Column> columns;
  // The map runs in order of name, not of column, so rows.series starts with adv where there is
  // one, and the values of a row are read and refused in that order.
  for (const auto& [name, index] : placed) columns.push_back({seriesOfName(name), index});
  // Missing values are not allowed in a table: one empty cell in a placed column refuses it, where
  // readSeriesFile would drop the day.
  DatedRows rows = readRows(lines, 1, separator, columns, options, false, source);
  rows.header = header;
  return rows;
}

DatedRows readSeriesFile(std::string_view text, const std::string& source, Series series,
                         const ReadOptions& options) {
  const std::vector<TextLine> lines = textLines(text);
  if (lines.empty()) throw ReadRefusal(source + ": empty: expected rows of a date and a value");
  const char separator = detectSeparator(lines[0].text);
  const std::vector<std::string> first = splitFields(lines[0].text, separator);
  const std::string name(seriesName(series));
  // The first line is data only if its first field reads as a date; otherwise it is taken as a
  // header and its fields as column names.
  if (looksLikeDate(first[0])) {
    if (first.size() != 2) {
      throw ReadRefusal(lineRefusal(source, lines[0].number,
                                    std::to_string(first.size()) +
                                        " fields: a file without a header holds two, the date and the value"));
    }
    return readRows(lines, 0, separator, {{std::nullopt, 0}, {series, 1}}, options, true, source);
  }
  // A header: the date where it is spelled as one (else first), the value in the only other
  // column, or in the one spelled as the series, Close or Value.
  std::optional<std::size_t> dateColumn, valueColumn;
  // For oex, "Date,Open,High,Low,Close" gives date column 0 and value column 4.
  for (std::size_t i = 0; i < first.size(); ++i) {
    const std::string key = headerKey(first[i]);
    const std::optional<std::string_view> spelled = spelledAs(key);
    if (!dateColumn && spelled == "date") dateColumn = i;
    else if (!valueColumn && (key == "close" || key == "value" || spelled == name)) valueColumn = i;
  }
  if (!dateColumn) dateColumn = 0;
  // With two columns the value may have any name, as it is simply the one that is not the date:
  // "Reading,Date" puts the date in column 1 and the value in column 0.
  if (!valueColumn && first.size() == 2) valueColumn = *dateColumn == 0 ? 1 : 0;
  if (!valueColumn) {
    throw ReadRefusal(source + ": no column holds the " + name + " values (the header has " + shownFields(first) +
                      "; a price file's Close column or a column Value is taken)");
  }
  return readRows(lines, 1, separator, {{std::nullopt, *dateColumn}, {series, *valueColumn}}, options, true,
                  source);
}

}  // namespace zo::brx
