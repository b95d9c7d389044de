#pragma once
// One price file (a stock's or the index's daily history) as the breadth count needs it: each
// day's close, adjusted for splits and dividends where the file has an adjusted close, and
// its volume. The header is recognised by its usual spellings (Date, Close, Adj Close,
// Volume; case, blanks and punctuation ignored) or named by a column map.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zo/outside/date_forms.h"
#include "zo/outside/table_text.h"

namespace zo::brx {

struct PriceRow {
  std::int64_t day = 0;  // days since 1970-01-01
  double close = 0;      // the adjusted close where the file has one
  double volume = 0;     // shares; 0 where the file has no volume column
};

struct PriceReadOptions {
  NumberStyle numbers;
  std::optional<DateForm> dateForm;  // unset: chosen from the file's dates
  // "date", "close", "adjclose", "volume" -> the header's name for that column.
  std::map<std::string, std::string> columns;
  bool useAdjustedClose = true;  // false for the index, whose close is stored as it is
};

// The "--columns" text of brx breadth: "date=Date,close=Last,adjclose=Adj,volume=Vol".
// Throws PriceFileError naming the entry that is not NAME=COLUMN of those four names.
std::map<std::string, std::string> parsePriceColumns(std::string_view text);

// What is wrong with a price file: "line N: reason", or the reason alone.
class PriceFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's rows in ascending date order (a file written newest first is turned round) into
// `rows`, whose room is kept for the next file. A row whose close is empty or "null" is a day
// without a close and left out. Throws PriceFileError at the first bad line (a date that is no
// date, a close or volume that is no number or negative, a date out of order or twice), and
// for a header without a date or close column.
void readPriceHistory(std::string_view text, const PriceReadOptions& options, std::vector<PriceRow>& rows);

}  // namespace zo::brx
