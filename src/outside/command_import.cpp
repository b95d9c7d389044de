#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "zo/outside/breadth_csv.h"
#include "zo/outside/century_split.h"
#include "zo/outside/command_args.h"
#include "zo/outside/command_io.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/daily_target.h"
#include "zo/outside/day_join.h"
#include "zo/outside/file_bytes.h"
#include "zo/outside/outside_readers.h"
#include "zo/outside/progress_line.h"
#include "zo/outside/record_rules.h"

namespace zo::brx {

namespace {

// A CSV of a million days is some 60 MB; anything beyond this is not a file of daily rows.
constexpr std::uint64_t kMaxCsvBytes = std::uint64_t{256} << 20;

// A CSV file is read in pieces of this size as its rows are written, never held whole.
constexpr std::size_t kCsvPieceBytes = 128 * 1024;

// How much of an input's start tells whether it is the suite's own CSV.
constexpr std::size_t kLookedAtBytes = 64 * 1024;

// The rows shown by a dry run.
constexpr std::size_t kRowsShown = 5;

std::string readStandardInput(CommandIo& io) {
  std::string text;
  char buffer[65536];
  while (io.in.read(buffer, sizeof buffer) || io.in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(io.in.gcount()));
    if (text.size() > kMaxCsvBytes) {
      throw CommandFailure("standard input: the CSV is too large (more than " + std::to_string(kMaxCsvBytes) +
                           " bytes); nothing written");
    }
  }
  if (io.in.bad()) throw CommandFailure("reading the CSV from standard input failed");
  return text;
}

// One input of the command line: a file of one series (NAME=FILE) or a table.
struct ImportInput {
  std::optional<Series> series;
  std::string path;
  std::string source;  // as messages name it: the file, or "adv=A.csv"
};

std::vector<ImportInput> inputsOf(const ParsedArgs& parsed) {
  std::vector<ImportInput> inputs;
  bool vol = false, unchvol = false;
  for (std::size_t i = 0; i + 1 < parsed.positional.size(); ++i) {
    const std::string& arg = parsed.positional[i];
    const auto equals = arg.find('=');
    if (i >= parsed.beforeOptionsEnd || equals == std::string::npos) {
      inputs.push_back({std::nullopt, arg, arg == "-" ? "standard input" : arg});
      continue;
    }
    const std::optional<Series> series = seriesNamed(arg.substr(0, equals));
    if (!series) {
      throw UsageError("\"" + arg.substr(0, equals) +
                       "\" is no series (adv, dec, vol, upvol, downvol, unchvol, oex); put -- before a file "
                       "whose name holds \"=\"");
    }
    for (const ImportInput& input : inputs) {
      if (input.series == series) throw UsageError(std::string(seriesName(*series)) + "= is given twice");
    }
    vol = vol || *series == Series::Vol;
    unchvol = unchvol || *series == Series::UnchVol;
    inputs.push_back({series, arg.substr(equals + 1), arg});
  }
  if (vol && unchvol)
    throw UsageError("give vol= (the total volume) or unchvol= (the total made as upvol + downvol + unchvol), not both");
  return inputs;
}

// What the options say about reading the files and which days to take.
struct ImportSettings {
  ReadOptions read;
  VolumeUnit unit = VolumeUnit::Millions;
  DayRange range;
  bool dryRun = false;
  // Whether an option asks for more than the suite's own CSV reader does.
  bool readsTables = false;
};

CalendarDate rangeDate(const ParsedArgs& parsed, const std::string& option) {
  const std::string& text = parsed.options.at(option);
  const std::optional<CalendarDate> date = parseIsoDate(text);
  if (!date) throw UsageError(option + " \"" + text + "\" is not a YYYY-MM-DD date");
  return *date;
}

ImportSettings settingsOf(const ParsedArgs& parsed) {
  ImportSettings settings;
  settings.dryRun = parsed.flags.contains("--dry-run");
  settings.read.numbers.decimalComma = parsed.flags.contains("--decimal-comma");
  if (const auto form = parsed.options.find("--date-format"); form != parsed.options.end()) {
    settings.read.dateForm = dateFormNamed(form->second);
    if (!settings.read.dateForm)
      throw UsageError("--date-format \"" + form->second + "\" is none of " + dateFormNames());
  }
  if (const auto columns = parsed.options.find("--columns"); columns != parsed.options.end()) {
    try {
      settings.read.columns = parseColumnMap(columns->second);
    } catch (const ReadRefusal& refusal) {
      throw UsageError(refusal.what());
    }
  }
  if (const auto unit = parsed.options.find("--volume-unit"); unit != parsed.options.end()) {
    if (unit->second == "shares")
      settings.unit = VolumeUnit::Shares;
    else if (unit->second == "thousands")
      settings.unit = VolumeUnit::Thousands;
    else if (unit->second != "millions")
      throw UsageError("--volume-unit \"" + unit->second + "\" is none of shares, thousands, millions");
  }
  if (parsed.options.contains("--from")) settings.range.from = rangeDate(parsed, "--from");
  if (parsed.options.contains("--to")) settings.range.to = rangeDate(parsed, "--to");
  if (settings.range.from && settings.range.to && *settings.range.to < *settings.range.from)
    throw UsageError("--to " + formatIsoDate(*settings.range.to) + " is before --from " +
                     formatIsoDate(*settings.range.from));
  settings.readsTables = settings.read.numbers.decimalComma || settings.read.dateForm ||
                         !settings.read.columns.empty() || settings.unit != VolumeUnit::Millions;
  return settings;
}

// Whether the start of a text is the suite's own CSV: its header, and a first row (if the
// start holds one) in the suite's forms, no quotes, its date YYYY-MM-DD or YYMMDD. The suite's
// reader then reads it and says what is wrong with a row; a header brx cannot read as a
// table at all is also the suite's CSV gone wrong, and its reader says what it expected.
bool isSuiteCsv(std::string_view start) {
  // Only its first lines are looked at: the text up to a few line ends (blank lines are skipped).
  constexpr int kLineEndsLookedAt = 16;
  std::size_t end = 0;
  start = start.substr(0, kLookedAtBytes);
  for (int seen = 0; seen < kLineEndsLookedAt && end < start.size(); ++seen) {
    end = start.find_first_of("\r\n", end);
    if (end == std::string_view::npos) break;
    ++end;
  }
  const std::vector<TextLine> lines = textLines(start.substr(0, end == std::string_view::npos ? start.size() : end));
  if (lines.empty()) return true;
  if (!isSuiteCsvHeader(lines[0].text)) return !recognisesAColumn(lines[0].text);
  if (lines.size() < 2) return true;
  const std::string_view row = lines[1].text;
  if (row.find('"') != std::string_view::npos) return false;
  const std::vector<std::string> fields = splitFields(row.substr(0, row.find(',')), ',');
  const std::optional<DateForm> form = dateFormOf(fields.front());
  return !form || *form == DateForm::Iso || *form == DateForm::Short;
}

// What an import writes: the days, in order, and the first of them.
struct ImportSummary {
  std::size_t days = 0;
  std::optional<float> first, last;
  std::vector<DailyRecord> shown;
  void add(std::span<const DailyRecord> run) {
    if (run.empty()) return;
    if (!first) first = run.front().date;
    last = run.back().date;
    days += run.size();
    for (std::size_t i = 0; i < run.size() && shown.size() < kRowsShown; ++i) shown.push_back(run[i]);
  }
};

std::string leftOutLine(const std::vector<LeftOut>& leftOut) {
  if (leftOut.size() < 2) return "";
  std::string line = "days left out, lacking in another input:";
  for (const LeftOut& left : leftOut) {
    line += (&left == &leftOut.front() ? " " : ", ") + left.source + " " + std::to_string(left.count);
    if (left.count == 0) continue;
    std::string dates;
    for (const CalendarDate& date : left.first) dates += (dates.empty() ? "" : ", ") + formatIsoDate(date);
    line += " (" + dates + (left.count > left.first.size() ? ", ..." : "") + ")";
  }
  return line + "\n";
}

void report(CommandIo& io, const DailyTarget& target, const ImportSummary& summary,
            const std::vector<LeftOut>& leftOut, bool dryRun) {
  const std::uint64_t all = target.count() + summary.days;
  if (dryRun) {
    io.out << target.file() << ": " << summary.days << (summary.days == 1 ? " record" : " records")
           << " would be added";
    if (summary.first) io.out << ", " << csvDate(*summary.first) << " to " << csvDate(*summary.last);
    io.out << ", " << all << " in all; --dry-run: nothing written\n" << leftOutLine(leftOut);
    if (!summary.shown.empty()) {
      io.out << "the first rows as they would be stored:\n" << kCsvHeader << "\n";
      for (const DailyRecord& record : summary.shown) io.out << csvRow(record);
    }
  } else {
    io.out << target.file() << ": " << summary.days << (summary.days == 1 ? " record" : " records")
           << " added, " << all << " in all\n"
           << leftOutLine(leftOut);
  }
}

// The days of the joined inputs checked as the suite's CSV rows are: each a sound record of
// 1950-2049, the first after the last record of FILE. Days running from 1999 into 2000 throw
// CenturyCrossing (its line 0: the days came from several files).
void checkJoinedDays(const JoinedDays& days, const DailyTarget& target) {
  for (std::size_t i = 0; i < days.records.size(); ++i) {
    const std::string day = formatIsoDate(days.dates[i]);
    if (days.dates[i].year < kFirstStorableYear || days.dates[i].year > kLastStorableYear) {
      throw CommandFailure("the day " + day +
                           " is outside 1950-2049, which two-digit years can hold (--from and --to choose days); "
                           "nothing written to " + target.file());
    }
    if (!amountsAreSound(days.records[i])) {
      throw CommandFailure("the day " + day + ": " + recordProblems(days.records[i]).front() +
                           "; nothing written to " + target.file());
    }
  }
  if (days.records.empty() || !target.lastDate()) return;
  const std::optional<CalendarDate> last = yymmddDate(*target.lastDate());
  if (last && !(*last < days.dates.front()) && !crossesCentury(target.lastDate(), days.dates)) {
    throw CommandFailure("the first day " + formatIsoDate(days.dates.front()) + " is not after " +
                         formatIsoDate(*last) + ", the date of the last record of " + target.file() +
                         " (--from chooses the days after it); nothing written");
  }
}

void refuseCrossing(const std::string& reason, const ParsedArgs& parsed, const DailyTarget& target) {
  throw CommandFailure(reason + "; nothing written to " + target.file() +
                       "; import each side into a daily file of its own:\n" +
                       centurySplitAdvice(parsed, target.lastDate()));
}

// The suite's own CSV, read as it streams in.
int importSuiteCsv(const ParsedArgs& parsed, const ImportSettings& settings, const ImportInput& input,
                   std::unique_ptr<FileReader> file, std::string text, const std::string& head, CommandIo& io) {
  DailyTarget target(parsed.positional.back(), !settings.dryRun);
  ImportSummary summary;
  ProgressLine progress(io.err, io.errIsTerminal, "brx: import: ");
  const std::optional<float> from = settings.range.from ? std::optional(toYymmdd(*settings.range.from)) : std::nullopt;
  const std::optional<float> to = settings.range.to ? std::optional(toYymmdd(*settings.range.to)) : std::nullopt;
  const auto feed = [&](const DailyTarget::RecordRuns& take) {
    CsvImport rows(target.lastDate(), [&](std::span<const DailyRecord> run) {
      summary.add(run);
      if (take) take(run);
    });
    rows.keepDates(from, to);
    if (file) {
      rows.add(head);
      std::uint64_t done = head.size();
      std::string piece(kCsvPieceBytes, '\0');
      while (const std::size_t got = file->read(piece.data(), piece.size())) {
        rows.add(std::string_view(piece.data(), got));
        progress.show("reading " + input.source, done += got, file->size());
      }
    } else {
      rows.add(text);
    }
    rows.finish();
  };
  try {
    if (settings.dryRun)
      feed(nullptr);
    else
      target.append(feed);
  } catch (const CenturyCrossing& error) {
    refuseCrossing(input.source + ": " + error.what(), parsed, target);
  } catch (const CsvRowError& error) {
    throw CommandFailure(input.source + ": " + error.what() + "; nothing written to " + target.file());
  }
  report(io, target, summary, {}, settings.dryRun);
  return kExitOk;
}

}  // namespace

int runImport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseOptions(args, {"--columns", "--date-format", "--volume-unit", "--from", "--to"},
                                         {"--decimal-comma", "--dry-run"});
  if (parsed.positional.empty()) throw UsageError("missing CSV");
  if (parsed.positional.size() < 2) throw UsageError("missing FILE");
  const std::vector<ImportInput> inputs = inputsOf(parsed);
  const ImportSettings settings = settingsOf(parsed);
  if (std::count_if(inputs.begin(), inputs.end(), [](const ImportInput& input) { return input.path == "-"; }) > 1)
    throw UsageError("standard input (\"-\") can be read only once");

  // The inputs are opened first, so that their refusals come before anything else. The suite's
  // own CSV alone is read as it streams in; every other input is read whole.
  const bool suiteCandidate = inputs.size() == 1 && !inputs[0].series && !settings.readsTables;
  std::vector<std::string> texts(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].path == "-") {
      texts[i] = readStandardInput(io);
    } else if (suiteCandidate) {
      auto file = std::make_unique<FileReader>(inputs[i].path, kMaxCsvBytes, "open");
      std::string head(kCsvPieceBytes, '\0');
      head.resize(file->read(head.data(), head.size()));
      if (isSuiteCsv(head))
        return importSuiteCsv(parsed, settings, inputs[i], std::move(file), "", head, io);
      std::string rest(kCsvPieceBytes, '\0');
      while (const std::size_t got = file->read(rest.data(), rest.size())) head.append(rest.data(), got);
      texts[i] = std::move(head);
    } else {
      texts[i] = readWholeFile(inputs[i].path, kMaxCsvBytes, "open");
    }
  }
  if (suiteCandidate && isSuiteCsv(texts[0]))
    return importSuiteCsv(parsed, settings, inputs[0], nullptr, std::move(texts[0]), "", io);

  DailyTarget target(parsed.positional.back(), !settings.dryRun);
  ProgressLine progress(io.err, io.errIsTerminal, "brx: import: ");
  std::vector<DatedRows> readers;
  JoinedDays days;
  try {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      ReadOptions options = settings.read;
      options.progress = [&](std::size_t done, std::size_t total) {
        progress.show("reading " + inputs[i].source, done, total);
      };
      readers.push_back(inputs[i].series ? readSeriesFile(texts[i], inputs[i].source, *inputs[i].series, options)
                                         : readTable(texts[i], inputs[i].source, options));
      texts[i] = {};
    }
    days = joinDays(readers, settings.unit, settings.range);
  } catch (const ReadRefusal& refusal) {
    throw CommandFailure(std::string(refusal.what()) + "; nothing written to " + target.file());
  }
  checkJoinedDays(days, target);
  if (crossesCentury(target.lastDate(), days.dates)) {
    const std::optional<CalendarDate> last = target.lastDate() ? yymmddDate(*target.lastDate()) : std::nullopt;
    const int firstYear = last ? last->year : days.dates.front().year;
    refuseCrossing("the days run from " + std::to_string(firstYear) + " into " +
                       std::to_string(days.dates.back().year) +
                       ", which the daily file's two-digit years would sort wrongly for the chart's date search",
                   parsed, target);
  }
  ImportSummary summary;
  const auto feed = [&](const DailyTarget::RecordRuns& take) {
    summary.add(days.records);
    if (take) take(days.records);
  };
  if (settings.dryRun)
    feed(nullptr);
  else
    target.append(feed);
  report(io, target, summary, days.leftOut, settings.dryRun);
  return kExitOk;
}

}  // namespace zo::brx
