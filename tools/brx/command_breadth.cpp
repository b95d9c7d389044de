// brx breadth: the daily file's seven values computed from a folder of stock price histories.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "brx.h"
#include "prices/breadth_days.h"
#include "prices/price_folder.h"
#include "zo/outside/breadth_csv.h"
#include "zo/outside/calendar_date.h"
#include "zo/outside/century_split.h"
#include "zo/outside/command_args.h"
#include "zo/outside/daily_target.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {

// The text repeats the default of --max-gap and the option names, so it has to change together
// with kDefaultMaxGap and the lists in runBreadth.
std::string_view breadthDetails() {
  return "Counts the breadth of a market from the daily price histories of its stocks, one CSV\n"
         "file a stock in DIR (every regular file there but hidden ones and the index file), and\n"
         "writes the days as the suite's CSV (--csv OUT.csv) or appends them to the daily file\n"
         "FILE as brx import does (all or nothing, dates after its last record).\n"
         "\n"
         "Each file has a header naming its columns: Date and Close, and Adj Close and Volume\n"
         "where it has them (the usual spellings are recognised; --columns date=D,close=C,\n"
         "adjclose=A,volume=V names them). Dates are written as brx import reads them\n"
         "(--date-format for day-first dates); rows may run oldest or newest first.\n"
         "\n"
         "The rules of a day (the trading days are the index file's days):\n"
         "  - a stock counts on a day when it has a close that day and on its previous trading\n"
         "    day; after a gap of at most --max-gap trading days (default 5) its last close\n"
         "    before the gap stands for the previous one. Its first day, the day after a longer\n"
         "    gap, and a day the index file lacks count for nothing (no issue, no volume);\n"
         "  - the adjusted close is compared where the file has one, so that a split is no\n"
         "    decline; a close above the previous one advances, below it declines, equal is\n"
         "    unchanged (its volume counts in the total only);\n"
         "  - volumes are summed in shares and stored in millions;\n"
         "  - a day on which fewer stocks count than --min-issues (default: half of the median\n"
         "    count over the days) is left out and reported;\n"
         "  - the index file's Close is the seventh value; a day stocks traded that the index\n"
         "    file lacks is left out and reported.\n"
         "--from DATE and --to DATE keep the days between them (the days before --from still\n"
         "serve as previous days).\n"
         "\n"
         "A file that cannot be read or holds a bad line is refused and counts for nothing (with\n"
         "--strict, the run stops and nothing is written). The report (stocks read, days\n"
         "written, days left out and why, files refused and why) goes to standard error, or to\n"
         "--report FILE. On a terminal a progress line shows how far the count has come.\n";
}

namespace {

// 256 shifted by 20 bits is 268,435,456 bytes, the limit handed to readWholeFile for the index
// file.
constexpr std::uint64_t kMaxIndexBytes = std::uint64_t{256} << 20;
constexpr int kDefaultMaxGap = 5;

// Returns the fallback when the option was not given; a value that is given must be a whole number
// from 0 up.
std::int64_t wholeOption(const ParsedArgs& parsed, const std::string& name, std::int64_t fallback) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return fallback;
  std::int64_t value = 0;
  std::istringstream text(found->second);
  // The number must use up the whole text. "12x" leaves an x unread, "" and a number too large for
  // 64 bits fail to read, and "-3" is below zero: each ends in the same usage error.
  if (!(text >> value) || !text.eof() || value < 0) throw UsageError(name + " takes a whole number, not \"" + found->second + "\"");
  return value;
}

// Gives the date as a day number, or nothing when the option is absent, which leaves that end of
// the range open.
std::optional<std::int64_t> dateOption(const ParsedArgs& parsed, const std::string& name) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return std::nullopt;
  // The form is worked out from the text itself; --date-format plays no part in reading --from and
  // --to.
  const std::optional<DateForm> form = dateFormOf(found->second);
  const std::optional<CalendarDate> date = form ? readDate(found->second, *form) : std::nullopt;
  if (!date) throw UsageError(name + " takes a date such as 2015-11-11, not \"" + found->second + "\"");
  return daysSinceEpoch(*date);
}

// The index file: the trading days and their closes. Any fault in it stops the run.
struct IndexHistory {
  // days[i] and closes[i] belong to the same row. The calendar is built from days while closes
  // goes to breadthDays separately, so an entry must be added to or left out of both.
  std::vector<std::int64_t> days;
  std::vector<double> closes;
};

IndexHistory readIndex(const std::string& path, PriceReadOptions options) {
  // The options came by value, so this changes the reading of the index file and leaves the
  // caller's setting for the stock files as it was.
  options.useAdjustedClose = false;
  std::vector<PriceRow> rows;
  try {
    readPriceHistory(readWholeFile(path, kMaxIndexBytes, "open"), options, rows);
  } catch (const PriceFileError& error) {
    throw CommandFailure(path + ": " + error.what() + "; nothing written");
  }
  IndexHistory index;
  for (const PriceRow& row : rows) {
    const CalendarDate date = dateFromDays(row.day);
    // A day outside the storable years is passed over without an error. The run stops below if no
    // day is left at all.
    if (date.year < kFirstStorableYear || date.year > kLastStorableYear) continue;
    index.days.push_back(row.day);
    index.closes.push_back(row.close);
  }
  if (index.days.empty()) throw CommandFailure(path + ": holds no day of 1950-2049 with a close; nothing written");
  return index;
}

// The cores this process may run on (a container or taskset may allow fewer than the machine has).
unsigned usableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The call fails when the kernel's CPU mask is larger than cpu_set_t; the count below then
  // serves instead.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  // hardware_concurrency may return 0 when the number is unknown, and the count needs at least one
  // worker.
  return std::max(1u, std::thread::hardware_concurrency());
}

// "\r" and one line on a terminal, redrawn a few times a second while the workers count.
void showProgress(const FolderProgress& progress, std::size_t files, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Read once, so that the bar, the file count and the time left in one line agree while the
  // workers go on.
  const std::size_t done = progress.filesDone;
  const double rate = seconds > 0 ? static_cast<double>(progress.rows) / seconds : 0;
  // Assumes the remaining files take as long as those done: 40 of 100 files in 20 seconds give 20
  // * 60 / 40 = 30 seconds. Before the first file is done it shows 0 instead of dividing by zero.
  // The subtraction is unsigned and needs done to be no more than files.
  const double left = done > 0 ? seconds * static_cast<double>(files - done) / static_cast<double>(done) : 0;
  constexpr int kBarWidth = 24;
  // Whole-number division rounds down: 40 of 100 files fill 24 * 40 / 100 = 9 places. An empty
  // list counts as a full bar.
  const int filled = files > 0 ? static_cast<int>(kBarWidth * done / files) : kBarWidth;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu files, %.1f M rows/s, %.0f s left ", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(kBarWidth - filled), '.').c_str(), done, files, rate / 1e6, left);
  std::fflush(stderr);
}

FolderCount countWithProgress(const std::vector<std::filesystem::path>& files, const TradingCalendar& calendar,
                              const PriceReadOptions& options, int maxGap) {
  FolderProgress progress;
  const unsigned workers = usableCores();
  // With standard error sent to a file or a pipe no thread is started, so no redrawn lines end up
  // there.
  if (!::isatty(STDERR_FILENO)) return countPriceFiles(files, calendar, options, maxGap, workers, progress);
  const auto start = std::chrono::steady_clock::now();
  std::atomic<bool> finished{false};
  // The thread uses this function's locals by reference, so it has to be joined before they go out
  // of scope.
  std::thread shower([&] {
    // Shown only for a count that takes a while: a quick one leaves no line behind.
    for (int tick = 0; !finished; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Tick 5 comes after six sleeps, so the first line appears after about 600 ms. The flag is
      // looked at again because the count may have ended during the sleep.
      if (tick >= 5 && !finished) showProgress(progress, files.size(), start);
    }
  });
  FolderCount count = countPriceFiles(files, calendar, options, maxGap, workers, progress);
  // Set before the join, or the loop would not end and the join would wait for ever. The join in
  // turn comes before the line is erased, so that nothing is drawn after that.
  finished = true;
  shower.join();
  // Returns to the start of the line and erases to its end. Below 500 ms no progress line can have
  // been drawn, so there is nothing to erase.
  if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(500)) std::fprintf(stderr, "\r\033[K");
  return count;
}

std::string isoDay(std::int64_t day) { return formatIsoDate(dateFromDays(day)); }

// The first few of a list of days, for the report.
std::string someDays(const std::vector<LeftOutDay>& days) {
  constexpr std::size_t kShown = 5;
  std::string text;
  // Each day is followed by the number of stocks counted on it. Of seven days, five are listed and
  // ", ..." stands for the other two.
  for (std::size_t i = 0; i < days.size() && i < kShown; ++i)
    text += (i ? ", " : "") + isoDay(days[i].day) + " (" + std::to_string(days[i].issues) + ")";
  if (days.size() > kShown) text += ", ...";
  return text;
}

void writeReport(std::ostream& report, const FolderCount& count, const BreadthDays& days) {
  report << "brx breadth: " << count.stocks << (count.stocks == 1 ? " stock" : " stocks") << " read ("
         << count.rows << " rows), " << count.refused.size() << " files refused, " << days.records.size()
         << " days written";
  // The range is taken from the first and last record, so it needs at least one record and relies
  // on their date order.
  if (!days.records.empty())
    report << " (" << csvDate(days.records.front().date) << " to " << csvDate(days.records.back().date) << ")";
  report << "\n";
  if (!days.tooFewIssues.empty()) {
    report << "left out: " << days.tooFewIssues.size() << " days on which fewer than " << days.minIssues
           << " stocks counted: " << someDays(days.tooFewIssues) << "\n";
  }
  if (!days.withoutIndex.empty()) {
    report << "left out: " << days.withoutIndex.size()
           << " days the stocks traded that the index file lacks: " << someDays(days.withoutIndex) << "\n";
  }
  for (const RefusedFile& refused : count.refused) report << "refused: " << refused.file.string() << ": " << refused.reason << "\n";
}

// The days appended to the daily file FILE by the import's own writer, all or nothing: after
// its last record, and never from 1999 into 2000, which one daily file cannot hold.
void appendToDailyFile(const std::string& file, const std::vector<DailyRecord>& records, CommandIo& io) {
  DailyTarget target(file);
  // A file without a last record takes any first day. Otherwise the day must be strictly later, so
  // running the same days twice is refused. The records must be in date order and not empty: the
  // first one stands for them all.
  if (target.lastDate() && !(records.front().date > *target.lastDate())) {
    throw CommandFailure("the first day counted, " + csvDate(records.front().date) + ", is not after the last record of " +
                         file + " (" + csvDate(*target.lastDate()) + "); give --from a later date; nothing written");
  }
  std::vector<CalendarDate> dates;
  // The result is used without a test for a missing value, so each record has to carry a date that
  // yymmddDate can turn into a calendar date.
  for (const DailyRecord& record : records) dates.push_back(*yymmddDate(record.date));
  // The file's last date is passed along with the new ones, because the step from 1999 into 2000
  // may lie between the file and this run as well as within the run.
  if (crossesCentury(target.lastDate(), dates)) {
    throw CommandFailure("the days run from 1999 into 2000, which one daily file cannot hold: count each side into a "
                         "daily file of its own with --to 1999-12-31 and --from 2000-01-01; nothing written");
  }
  // All the records are handed over in one call.
  const std::size_t added = target.append([&records](const DailyTarget::RecordRuns& take) { take(records); });
  // The total adds the new records to count(), which therefore has to stand for the number before
  // the append.
  io.out << file << ": " << added << (added == 1 ? " record" : " records") << " added, " << target.count() + added
         << " in all\n";
}

}  // namespace

// Checks the command line first, then reads the index file, counts the stocks, writes the report
// and last of all the result. Faults up to the report leave the CSV or daily file untouched, and
// the order of these steps is what keeps that so.
int runBreadth(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseOptions(args,
                                         {"--index", "--from", "--to", "--csv", "--max-gap", "--min-issues", "--columns",
                                          "--date-format", "--report"},
                                         {"--strict"});
  const bool toCsv = parsed.options.contains("--csv");
  // With --csv the one positional argument is DIR; without it the daily file FILE follows.
  const std::size_t wanted = toCsv ? 1 : 2;
  if (parsed.positional.size() < wanted) throw UsageError(parsed.positional.empty() ? "missing DIR" : "missing FILE (or --csv OUT.csv)");
  if (parsed.positional.size() > wanted) throw UsageError("unexpected argument \"" + parsed.positional[wanted] + "\"");
  const bool strict = parsed.flags.contains("--strict");
  const auto index = parsed.options.find("--index");
  if (index == parsed.options.end()) throw UsageError("missing --index INDEX.csv");
  PriceReadOptions options;
  try {
    if (const auto columns = parsed.options.find("--columns"); columns != parsed.options.end())
      options.columns = parsePriceColumns(columns->second);
  } catch (const PriceFileError& error) {
    // The fault lies in the text of --columns and not in a price file, so it is reported as a
    // wrong command line.
    throw UsageError(error.what());
  }
  if (const auto form = parsed.options.find("--date-format"); form != parsed.options.end()) {
    options.dateForm = dateFormNamed(form->second);
    if (!options.dateForm) throw UsageError("--date-format takes one of " + dateFormNames());
  }
  BreadthDayRules rules{dateOption(parsed, "--from"), dateOption(parsed, "--to"), std::nullopt};
  // Left empty when the option is absent, so that the default threshold applies. That is different
  // from --min-issues 0, and the fallback 0 here is never used.
  if (parsed.options.contains("--min-issues")) rules.minIssues = wholeOption(parsed, "--min-issues", 0);
  // Cut to 100000 before the change to int, so a value such as 5000000000 becomes 100000 instead
  // of overflowing.
  const auto maxGap = static_cast<int>(std::min<std::int64_t>(wholeOption(parsed, "--max-gap", kDefaultMaxGap), 100000));

  // The report or the CSV never takes the place of a file the command reads or writes.
  for (const char* output : {"--report", "--csv"}) {
    const auto named = parsed.options.find(output);
    if (named == parsed.options.end()) continue;
    refuseTargetThatIs(output, named->second, index->second, "the index file " + index->second);
    // With --csv there is no second positional argument to compare with, so this test must come
    // before the access.
    if (!toCsv) refuseTargetThatIs(output, named->second, parsed.positional[1], "the daily file " + parsed.positional[1]);
  }
  const std::string& folder = parsed.positional[0];
  // Read before the folder, so that a bad index file ends the run before the long count. --columns
  // and --date-format apply to this file too.
  const IndexHistory indexHistory = readIndex(index->second, options);
  const TradingCalendar calendar(indexHistory.days);
  std::vector<std::filesystem::path> files;
  try {
    files = priceFilesIn(folder, index->second);
  } catch (const std::filesystem::filesystem_error& error) {
    // Rethrown as a PlatformError, the form in which the command reports its other file errors,
    // with the folder named.
    throw platform::PlatformError("read the folder", folder, error.code().message());
  }
  const FolderCount count = countWithProgress(files, calendar, options, maxGap);
  // Takes the closes that belong to the calendar's days; both come from the same indexHistory.
  const BreadthDays days = breadthDays(calendar, count.tally, indexHistory.closes, rules);

  std::ofstream reportFile;
  if (const auto report = parsed.options.find("--report"); report != parsed.options.end()) {
    // Opened after the count, so a run that fails earlier leaves an existing report as it was.
    reportFile.open(report->second, std::ios::trunc);
    if (!reportFile) throw platform::PlatformError("write", report->second, std::strerror(errno));
  }
  std::ostream& report = reportFile.is_open() ? reportFile : io.err;
  // Written before the two checks below, so that a run they stop still tells which files were
  // refused and which days were left out.
  writeReport(report, count, days);
  if (strict && !count.refused.empty())
    throw CommandFailure(std::to_string(count.refused.size()) + " files refused (--strict); nothing written");
  // Also guards appendToDailyFile, which reads the first record without asking whether there is
  // one.
  if (days.records.empty()) throw CommandFailure("no day to write; nothing written");

  if (toCsv) {
    const std::string& out = parsed.options.at("--csv");
    replaceFileContents(out, exportCsv(days.records));
    io.out << out << ": " << days.records.size() << " days written\n";
    return kExitOk;
  }
  appendToDailyFile(parsed.positional[1], days.records, io);
  return kExitOk;
}

}  // namespace zo::brx
