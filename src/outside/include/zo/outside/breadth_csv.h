#pragma once
// Daily records as CSV: the header "date,adv,dec,vol,upvol,downvol,oex" (reading also takes
// "index" for the last column), one row a record, every value in the shortest text that reads
// back to the same single-precision number, the date as YYYY-MM-DD.

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::brx {

constexpr std::string_view kCsvHeader = "date,adv,dec,vol,upvol,downvol,oex";
constexpr std::string_view kCsvHeaderWithIndex = "date,adv,dec,vol,upvol,downvol,index";

// A date that names no calendar day is written as its raw number, so nothing is lost.
std::string csvDate(float date);
std::string exportCsv(const std::vector<DailyRecord>& records);
// One record as a CSV row, with its line end.
std::string csvRow(const DailyRecord& record);

// The first bad line of an input: "line N: reason".
class CsvRowError : public std::runtime_error {
 public:
  CsvRowError(std::size_t line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// The row whose date is the first of 2000 or later after one of 1999 or before: the two-digit
// years of the daily file would sort it before them.
class CenturyCrossing : public CsvRowError {
 public:
  using CsvRowError::CsvRowError;
};

// Whether a line is the header of the suite's own CSV (case and blanks aside).
bool isSuiteCsvHeader(std::string_view line);

// Every row of a CSV as records, each date after the one before it and after `lastDateBefore`
// (the last record of the file the rows go into). Dates are YYYY-MM-DD (1950-2049) or YYMMDD.
// Throws CsvRowError at the first bad line.
std::vector<DailyRecord> importCsv(std::string_view text, std::optional<float> lastDateBefore);
// The same, each record handed to `take` as soon as its row is read, so that a large input
// can be written out as it goes (nothing is kept here).
void importCsv(std::string_view text, std::optional<float> lastDateBefore,
               const std::function<void(const DailyRecord&)>& take);

// The same for a text that comes piece by piece (as a file is read): `add` each piece in order
// (a line may be split anywhere between two), then `finish`. Each record goes to `take` as
// soon as its line is complete; CsvRowError at the first bad line.
class CsvImport {
 public:
  CsvImport(std::optional<float> lastDateBefore, std::function<void(const DailyRecord&)> take);
  // The same with the records handed over a run at a time, in order (rows read one after
  // another, a few hundred at most, or a single line's record): a call for each run instead of
  // each record.
  CsvImport(std::optional<float> lastDateBefore, std::function<void(std::span<const DailyRecord>)> takeRuns);
  // Only the rows dated from `from` to `to` (YYMMDD numbers, either may be left out) are taken;
  // the others are read (a row that cannot be read still refuses the input) and left out. Set before the first piece.
  void keepDates(std::optional<float> from, std::optional<float> to);
  void add(std::string_view piece);
  void finish();

 private:
  void start(std::string_view text);
  void addLines(std::string_view piece);
  void line(std::string_view line);
  // Rows in their plainest form read straight from `text` from `at` on, while a row's whole
  // reading room is left in it, each checked as line() checks it; returns where the first
  // row not taken so starts (a row of another form, or one refused: line() reads it again
  // and says what is wrong).
  std::size_t plainRows(std::string_view text, std::size_t at);

  bool keeps(float date) const;

  std::function<void(std::span<const DailyRecord>)> take_;
  std::optional<float> from_, to_;
  std::optional<float> previous_;
  bool previousIsFileEnd_ = true;
  bool headerSeen_ = false;
  bool started_ = false;  // the byte-order mark has been looked for
  bool afterCr_ = false;  // the last piece ended with a CR
  std::string carry_;     // the start of a line the next piece completes
  std::size_t lineNumber_ = 0;
  static constexpr std::size_t kRunRows = 512;
  std::vector<DailyRecord> run_;  // the plain rows read and not yet handed on
};

}  // namespace zo::brx
