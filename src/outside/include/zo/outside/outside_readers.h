#pragma once
// The readers of outside data, each yielding dated rows (dated_rows.h): a table with a header
// whose columns are named by a map or recognised by their usual spellings, and a file of one
// series (two columns, date and value, with or without a header, or a price file whose Close
// column is taken). Every row comes out in date order; the first thing wrong refuses the file.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "zo/outside/date_forms.h"
#include "zo/outside/dated_rows.h"
#include "zo/outside/table_text.h"

namespace zo::brx {

// The refusal of an outside file: "SOURCE: line N: reason" or "SOURCE: reason".
class ReadRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReadOptions {
  NumberStyle numbers;
  std::optional<DateForm> dateForm;  // unset: chosen from the file's dates
  // Columns named by the user: "date" or a series name -> the header's name for it (compared
  // as headerKey compares them). Columns not named here are recognised by their spelling.
  std::map<std::string, std::string> columns;
  // Told now and then how many of a file's rows have been read, of how many.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// The "--columns" text "date=Date,adv=Advancing Issues,...": the map, or a ReadRefusal naming
// the entry that is not NAME=COLUMN of a known NAME.
std::map<std::string, std::string> parseColumnMap(std::string_view text);

// A table with a header, each placed column read as its series; columns nothing places are
// left alone. Refused when no column holds the date or a column named in the map is missing.
DatedRows readTable(std::string_view text, const std::string& source, const ReadOptions& options);

// Whether a header line names any column a table's reader recognises by its spelling.
bool recognisesAColumn(std::string_view headerLine);

// One series: every line "date,value" (the separator as the first line shows it), with or
// without a header; a header of more columns takes the one spelled as the series, Close or
// Value. A value written "null" or left empty leaves that day out of the series.
DatedRows readSeriesFile(std::string_view text, const std::string& source, Series series,
                         const ReadOptions& options);

}  // namespace zo::brx
