#include "zo/outside/breadth_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "zo/outside/calendar_date.h"
#include "zo/outside/csv_number.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/plain_csv_row.h"
#include "zo/outside/record_rules.h"
#include "zo/outside/table_text.h"

namespace zo::brx {
namespace {

constexpr std::size_t kFieldCount = 7;
constexpr std::array<std::string_view, kFieldCount> kFieldNames{"date",  "adv",     "dec", "vol",
                                                                "upvol", "downvol", "oex"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The lines of a text one after another; a line ends with LF, CR LF, or CR alone (as old Mac
// spreadsheets save it). Line ends are found with memchr, and the next LF and the next CR
// are remembered: a text without one of them is searched for it once, not at every line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text), nextLf_(find('\n', 0)), nextCr_(find('\r', 0)) {}

  // The next line, and whether a line end follows it (the last line of a text may have none).
  bool next(std::string_view& line, bool& ended) {
    if (at_ >= text_.size()) return false;
    if (nextLf_ < at_) nextLf_ = find('\n', at_);
    if (nextCr_ < at_) nextCr_ = find('\r', at_);
    const bool byCr = nextCr_ < nextLf_;
    const std::size_t end = byCr ? nextCr_ : nextLf_;
    line = text_.substr(at_, end - at_);
    ended = end < text_.size();
    at_ = end + 1;
    if (byCr && end + 1 == nextLf_) ++at_;  // CR LF
    crAtEnd_ = byCr && end + 1 == text_.size();
    return true;
  }
  // Whether the text ends with a CR, which an LF at the start of what follows would complete.
  bool endsWithCr() const { return crAtEnd_; }
  // Where the next line starts; and a new start for it, after lines read elsewhere.
  std::size_t position() const { return at_; }
  void skipTo(std::size_t at) { at_ = at; }

 private:
  // The position of `c` at or after `from`, or the end of the text.
  std::size_t find(char c, std::size_t from) const {
    const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool crAtEnd_ = false;
  std::size_t nextLf_;
  std::size_t nextCr_;
};

// The fields of a row, trimmed: the first kFieldCount of them, and how many there are.
struct RowFields {
  std::array<std::string_view, kFieldCount> fields{};
  std::size_t count = 0;
};

RowFields splitFields(std::string_view line) {
  RowFields row;
  for (;;) {
    const auto comma = line.find(',');
    if (row.count < kFieldCount) row.fields[row.count] = trimmed(line.substr(0, comma));
    ++row.count;
    if (comma == std::string_view::npos) return row;
    line.remove_prefix(comma + 1);
  }
}

float parseValue(std::string_view field, std::string_view name, std::size_t line) {
  if (field.empty()) throw CsvRowError(line, std::string(name) + " is empty");
  const auto [value, end, error] = readCsvNumber(field);
  if (error == std::errc::result_out_of_range && end == field.data() + field.size()) {
    throw CsvRowError(line,
                      std::string(name) + " " + shownField(field) + " is out of the single-precision range");
  }
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
    throw CsvRowError(line, std::string(name) + " " + shownField(field) + " is not a number");
  }
  return value;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

CalendarDate parseDate(std::string_view field, std::size_t line) {
  if (field.empty()) throw CsvRowError(line, "date is empty");
  if (const auto iso = parseIsoDate(field)) {
    if (iso->year < kFirstStorableYear || iso->year > kLastStorableYear) {
      throw CsvRowError(line,
                        "date " + shownField(field) + " is outside 1950-2049, which two-digit years can hold");
    }
    return *iso;
  }
  if (allDigits(field) && field.size() <= 6) {
    int number = 0;
    for (const char digit : field) number = number * 10 + (digit - '0');
    const YymmddReading reading = readYymmdd(static_cast<float>(number));
    if (reading.date) return *reading.date;
    throw CsvRowError(line,
                      "date " + shownField(field) + " is not a valid YYMMDD date (" + reading.problem + ")");
  }
  throw CsvRowError(line, "date " + shownField(field) + " is neither YYYY-MM-DD nor YYMMDD");
}

// A row in any form the general reader takes: blanks around values, any number std::from_chars
// reads. Throws at the first field that is wrong.
void readRow(std::string_view line, std::size_t lineNumber, CalendarDate& day, DailyRecord& record) {
  const RowFields row = splitFields(line);
  if (row.count != kFieldCount) {
    throw CsvRowError(lineNumber, std::to_string(row.count) + " fields, expected 7");
  }
  const std::array<std::string_view, kFieldCount>& fields = row.fields;
  day = parseDate(fields[0], lineNumber);
  float* values[] = {&record.adv, &record.dec, &record.vol, &record.upVol, &record.downVol, &record.oex};
  for (std::size_t i = 1; i < kFieldCount; ++i)
    *values[i - 1] = parseValue(fields[i], kFieldNames[i], lineNumber);
}

std::string shownDate(float date) {
  const YymmddReading reading = readYymmdd(date);
  return reading.date ? formatIsoDate(*reading.date) : numberText(date);
}

void checkAscending(float date, float previous, bool previousIsFileEnd, std::size_t line) {
  if (date > previous) return;
  const std::string what = previousIsFileEnd ? "the last record of the file" : "the row before";
  const CalendarDate day = *readYymmdd(date).date;
  if (date == previous)
    throw CsvRowError(line, "date " + formatIsoDate(day) + " repeats the date of " + what);
  std::string reason =
      "date " + formatIsoDate(day) + " is not after " + shownDate(previous) + ", the date of " + what;
  const YymmddReading before = readYymmdd(previous);
  if (before.date && before.date->year < day.year) {
    reason +=
        " as the daily file compares dates (two-digit years): a file running from a year written 99 into a "
        "year written 00 sorts wrongly for the chart's date search";
    throw CenturyCrossing(line, reason);
  }
  throw CsvRowError(line, reason);
}

bool isHeader(std::string_view line) {
  std::string lower(trimmed(line));
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  std::string compact;
  for (char c : lower) {
    if (c != ' ' && c != '\t') compact += c;
  }
  return compact == kCsvHeader || compact == kCsvHeaderWithIndex;
}

// The YYMMDD number as a count that follows the calendar: 1950-1999 before 2000-2049.
float calendarOrder(float yymmdd) { return yymmdd >= 500000 ? yymmdd - 500000 : yymmdd + 500000; }

}  // namespace

bool isSuiteCsvHeader(std::string_view line) { return isHeader(line); }

void CsvImport::keepDates(std::optional<float> from, std::optional<float> to) {
  from_ = from;
  to_ = to;
}

bool CsvImport::keeps(float date) const {
  return (!from_ || calendarOrder(date) >= calendarOrder(*from_)) && (!to_ || calendarOrder(date) <= calendarOrder(*to_));
}

std::string csvDate(float date) {
  const YymmddReading reading = readYymmdd(date);
  return reading.date ? formatIsoDate(*reading.date) : numberText(date);
}

std::string csvRow(const DailyRecord& r) {
  std::string row = csvDate(r.date);
  for (float value : {r.adv, r.dec, r.vol, r.upVol, r.downVol, r.oex}) row += "," + numberText(value);
  row += "\n";
  return row;
}

std::string exportCsv(const std::vector<DailyRecord>& records) {
  std::string csv = std::string(kCsvHeader) + "\n";
  for (const DailyRecord& r : records) csv += csvRow(r);
  return csv;
}

CsvImport::CsvImport(std::optional<float> lastDateBefore, std::function<void(const DailyRecord&)> take)
    : CsvImport(lastDateBefore, [take = std::move(take)](std::span<const DailyRecord> records) {
        for (const DailyRecord& record : records) take(record);
      }) {}

CsvImport::CsvImport(std::optional<float> lastDateBefore,
                     std::function<void(std::span<const DailyRecord>)> takeRuns)
    : take_(std::move(takeRuns)), previous_(lastDateBefore) {}

void CsvImport::add(std::string_view piece) {
  if (!started_) {
    // A spreadsheet's byte-order mark opens the text: its three bytes are gathered first.
    if (carry_.empty() && piece.size() >= 3) {
      start(piece);
      return;
    }
    carry_.append(piece);
    if (carry_.size() < 3) return;
    std::string first;
    first.swap(carry_);
    start(first);
    return;
  }
  addLines(piece);
}

void CsvImport::start(std::string_view text) {
  started_ = true;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  addLines(text);
}

void CsvImport::addLines(std::string_view piece) {
  if (afterCr_ && !piece.empty()) {
    afterCr_ = false;
    if (piece.front() == '\n') piece.remove_prefix(1);  // the LF of a CR LF split between pieces
  }
  LineReader lines(piece);
  std::string_view text;
  bool ended = false;
  for (;;) {
    if (headerSeen_ && carry_.empty() && !from_ && !to_) lines.skipTo(plainRows(piece, lines.position()));
    if (!lines.next(text, ended)) break;
    if (!ended) {
      carry_.append(text);  // completed by the next piece
      return;
    }
    if (carry_.empty()) {
      line(text);
    } else {
      carry_.append(text);
      std::string whole;
      whole.swap(carry_);
      line(whole);
    }
  }
  if (lines.endsWithCr()) afterCr_ = true;
}

void CsvImport::finish() {
  if (!started_) {
    std::string first;
    first.swap(carry_);
    start(first);
  }
  if (!carry_.empty()) {
    std::string last;
    last.swap(carry_);
    line(last);
  }
  if (!headerSeen_) throw CsvRowError(1, "empty input: expected the header " + std::string(kCsvHeader));
}

void CsvImport::line(std::string_view line) {
  ++lineNumber_;
  if (!headerSeen_) {
    if (!isHeader(line)) {
      throw CsvRowError(lineNumber_, "expected the header " + std::string(kCsvHeader) +
                                         " (or with index for oex), found " + shownField(line));
    }
    headerSeen_ = true;
    return;
  }
  DailyRecord record;
  if (!readPlainCsvRow(line, record)) {
    if (trimmed(line).empty()) return;
    CalendarDate day;
    readRow(line, lineNumber_, day, record);
    record.date = toYymmdd(day);
  }
  if (!keeps(record.date)) return;
  // The date was made from a calendar day of 1950-2049: only the amounts are left to check.
  if (!amountsAreSound(record)) throw CsvRowError(lineNumber_, recordProblems(record).front());
  if (previous_) checkAscending(record.date, *previous_, previousIsFileEnd_, lineNumber_);
  previous_ = record.date;
  previousIsFileEnd_ = false;
  take_(std::span(&record, 1));
}

std::size_t CsvImport::plainRows(std::string_view text, std::size_t at) {
  if (text.size() < kPlainRowRoom) return at;
  const char* p = text.data() + at;
  const char* const last = text.data() + (text.size() - kPlainRowRoom);
  float previous = previous_ ? *previous_ : -std::numeric_limits<float>::infinity();
  // Handed on a run at a time: each row is read straight into the run.
  if (run_.empty()) run_.resize(kRunRows);
  DailyRecord* const run = run_.data();
  std::size_t count = 0;
  const auto handOn = [&] {
    if (count == 0) return;
    lineNumber_ += count;
    previous_ = previous;
    previousIsFileEnd_ = false;
    take_(std::span<const DailyRecord>(run, count));
    count = 0;
  };
  while (p <= last) {
    DailyRecord& record = run[count];
    const char* const end = readPlainRow(p, record);
    // The amounts of a plain row are finite and not negative: only their sum is left to check.
    if (!end || !(record.date > previous) || !volumesAddUp(record)) break;
    previous = record.date;
    p = end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
    if (++count == kRunRows) handOn();
  }
  handOn();
  return static_cast<std::size_t>(p - text.data());
}

void importCsv(std::string_view text, std::optional<float> lastDateBefore,
               const std::function<void(const DailyRecord&)>& take) {
  CsvImport import(lastDateBefore, take);
  import.add(text);
  import.finish();
}

std::vector<DailyRecord> importCsv(std::string_view text, std::optional<float> lastDateBefore) {
  std::vector<DailyRecord> records;
  importCsv(text, lastDateBefore, [&records](const DailyRecord& record) { records.push_back(record); });
  return records;
}

}  // namespace zo::brx
