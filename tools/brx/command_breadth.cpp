// brx breadth: the daily file's seven values computed from a folder of stock price histories.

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

#include "breadth_csv.h"
#include "brx.h"
#include "calendar_date.h"
#include "command_args.h"
#include "file_bytes.h"
#include "prices/breadth_days.h"
#include "prices/price_folder.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {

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

constexpr std::uint64_t kMaxIndexBytes = std::uint64_t{256} << 20;
constexpr int kDefaultMaxGap = 5;

std::int64_t wholeOption(const ParsedArgs& parsed, const std::string& name, std::int64_t fallback) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return fallback;
  std::int64_t value = 0;
  std::istringstream text(found->second);
  if (!(text >> value) || !text.eof() || value < 0) throw UsageError(name + " takes a whole number, not \"" + found->second + "\"");
  return value;
}

std::optional<std::int64_t> dateOption(const ParsedArgs& parsed, const std::string& name) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return std::nullopt;
  const std::optional<DateForm> form = dateFormOf(found->second);
  const std::optional<CalendarDate> date = form ? readDate(found->second, *form) : std::nullopt;
  if (!date) throw UsageError(name + " takes a date such as 2015-11-11, not \"" + found->second + "\"");
  return daysSinceEpoch(*date);
}

// The index file: the trading days and their closes. Any fault in it stops the run.
struct IndexHistory {
  std::vector<std::int64_t> days;
  std::vector<double> closes;
};

IndexHistory readIndex(const std::string& path, PriceReadOptions options) {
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
    if (date.year < kFirstStorableYear || date.year > kLastStorableYear) continue;
    index.days.push_back(row.day);
    index.closes.push_back(row.close);
  }
  if (index.days.empty()) throw CommandFailure(path + ": holds no day of 1950-2049 with a close; nothing written");
  return index;
}

// "\r" and one line on a terminal, redrawn a few times a second while the workers count.
void showProgress(const FolderProgress& progress, std::size_t files, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t done = progress.filesDone;
  const double rate = seconds > 0 ? static_cast<double>(progress.rows) / seconds : 0;
  const double left = done > 0 ? seconds * static_cast<double>(files - done) / static_cast<double>(done) : 0;
  constexpr int kBarWidth = 24;
  const int filled = files > 0 ? static_cast<int>(kBarWidth * done / files) : kBarWidth;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu files, %.1f M rows/s, %.0f s left ", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(kBarWidth - filled), '.').c_str(), done, files, rate / 1e6, left);
  std::fflush(stderr);
}

FolderCount countWithProgress(const std::vector<std::filesystem::path>& files, const TradingCalendar& calendar,
                              const PriceReadOptions& options, int maxGap) {
  FolderProgress progress;
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  if (!::isatty(STDERR_FILENO)) return countPriceFiles(files, calendar, options, maxGap, workers, progress);
  const auto start = std::chrono::steady_clock::now();
  std::atomic<bool> finished{false};
  std::thread shower([&] {
    // Shown only for a count that takes a while: a quick one leaves no line behind.
    for (int tick = 0; !finished; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (tick >= 5 && !finished) showProgress(progress, files.size(), start);
    }
  });
  FolderCount count = countPriceFiles(files, calendar, options, maxGap, workers, progress);
  finished = true;
  shower.join();
  if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(500)) std::fprintf(stderr, "\r\033[K");
  return count;
}

std::string isoDay(std::int64_t day) { return formatIsoDate(dateFromDays(day)); }

// The first few of a list of days, for the report.
std::string someDays(const std::vector<LeftOutDay>& days) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < days.size() && i < kShown; ++i)
    text += (i ? ", " : "") + isoDay(days[i].day) + " (" + std::to_string(days[i].issues) + ")";
  if (days.size() > kShown) text += ", ...";
  return text;
}

void writeReport(std::ostream& report, const FolderCount& count, const BreadthDays& days) {
  report << "brx breadth: " << count.stocks << (count.stocks == 1 ? " stock" : " stocks") << " read ("
         << count.rows << " rows), " << count.refused.size() << " files refused, " << days.records.size()
         << " days written";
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

// --strict and other options without a value, taken out before the common grammar reads the rest.
bool takeFlag(CommandArgs& args, std::string_view flag) {
  const auto end = std::find(args.begin(), args.end(), "--");
  const auto found = std::find(args.begin(), end, flag);
  if (found == end) return false;
  args.erase(found);
  return true;
}

}  // namespace

bool namesOption(const CommandArgs& args, std::string_view option) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [option](const std::string& arg) {
    return arg == option || (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
  });
}

int runBreadth(const CommandArgs& given, CommandIo& io) {
  CommandArgs args = given;
  const bool strict = takeFlag(args, "--strict");
  const bool toCsv = namesOption(args, "--csv");
  const ParsedArgs parsed =
      parseArgs(args, toCsv ? std::vector<std::string>{"DIR"} : std::vector<std::string>{"DIR", "FILE"},
                {"--index", "--from", "--to", "--csv", "--max-gap", "--min-issues", "--columns", "--date-format",
                 "--report"});
  const auto index = parsed.options.find("--index");
  if (index == parsed.options.end()) throw UsageError("missing --index INDEX.csv");
  PriceReadOptions options;
  try {
    if (const auto columns = parsed.options.find("--columns"); columns != parsed.options.end())
      options.columns = parsePriceColumns(columns->second);
  } catch (const PriceFileError& error) {
    throw UsageError(error.what());
  }
  if (const auto form = parsed.options.find("--date-format"); form != parsed.options.end()) {
    options.dateForm = dateFormNamed(form->second);
    if (!options.dateForm) throw UsageError("--date-format takes one of " + dateFormNames());
  }
  BreadthDayRules rules{dateOption(parsed, "--from"), dateOption(parsed, "--to"), std::nullopt};
  if (parsed.options.contains("--min-issues")) rules.minIssues = wholeOption(parsed, "--min-issues", 0);
  const auto maxGap = static_cast<int>(std::min<std::int64_t>(wholeOption(parsed, "--max-gap", kDefaultMaxGap), 100000));

  const std::string& folder = parsed.positional[0];
  const IndexHistory indexHistory = readIndex(index->second, options);
  const TradingCalendar calendar(indexHistory.days);
  std::vector<std::filesystem::path> files;
  try {
    files = priceFilesIn(folder, index->second);
  } catch (const std::filesystem::filesystem_error& error) {
    throw platform::PlatformError("read the folder", folder, error.code().message());
  }
  const FolderCount count = countWithProgress(files, calendar, options, maxGap);
  const BreadthDays days = breadthDays(calendar, count.tally, indexHistory.closes, rules);

  std::ofstream reportFile;
  if (const auto report = parsed.options.find("--report"); report != parsed.options.end()) {
    reportFile.open(report->second, std::ios::trunc);
    if (!reportFile) throw platform::PlatformError("write", report->second, std::strerror(errno));
  }
  std::ostream& report = reportFile.is_open() ? reportFile : io.err;
  writeReport(report, count, days);
  if (strict && !count.refused.empty())
    throw CommandFailure(std::to_string(count.refused.size()) + " files refused (--strict); nothing written");
  if (days.records.empty()) throw CommandFailure("no day to write; nothing written");

  const std::string csv = exportCsv(days.records);
  if (toCsv) {
    const std::string& out = parsed.options.at("--csv");
    replaceFileContents(out, csv);
    io.out << out << ": " << days.records.size() << " days written\n";
    return kExitOk;
  }
  // Into the daily file by the import's own way, with its rules and its all-or-nothing write.
  std::istringstream rows(csv);
  CommandIo importIo{io.out, io.err, rows};
  return runImport({"-", parsed.positional[1]}, importIo);
}

}  // namespace zo::brx
