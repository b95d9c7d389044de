/*
 * Fills a directory with a small working installation, from made-up days or from a built-in real
 * history. The records are chosen before the directory is made, so a wrong option or an empty
 * choice of days leaves the disk as it was. Under the lock it first looks for existing files and
 * then writes, and the last record in MEM1 comes from the same vector as BRX.NDX, so the two files
 * agree.
 */
#include <filesystem>
#include <ostream>
#include <system_error>

#include <optional>

#include "brx.h"
#include "demo_data.h"
#include "sample_histories.h"
#include "zo/outside/batch_files.h"
#include "zo/outside/breadth_csv.h"
#include "zo/outside/calendar_date.h"
#include "zo/outside/command_args.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/settings_files.h"
#include "zo/shared/writer_lock.h"

namespace zo::brx {

std::string_view demoDetails() {
  return "Creates DIR if needed and writes a demo installation into it: BRX.NDX with 1,300 trading\n"
         "days of synthetic market breadth ending on 2026-11-30 (weekdays without the usual NYSE\n"
         "holidays), DEF1 with the suggested chart defaults and MEM1 with the last record as the last\n"
         "chart, printer type E on port 1. The data is made up: a seeded random walk, the same bytes\n"
         "on every machine. An existing BRX.NDX, DEF1 or MEM1 in DIR is never overwritten. Also\n"
         "writes the batch files TASKRUNACH.BAT and B_BATCH.BAT of the Exit menu (shell scripts\n"
         "that only print a message) where DIR has none of its own.\n"
         "\n"
         "Real NYSE breadth instead of the synthetic days (brx carries them; their sources are public\n"
         "free archives of the advancing and declining issues and volumes, and the index closes):\n"
         "  --nyse        742 days, 2012-12-03 to 2015-11-11, with the S&P 100 (OEX) close\n"
         "  --nyse-long   1965-03-01 to 1999-12-31 with the S&P 500 close (the OEX's history does\n"
         "                not reach back so far); one daily file cannot run from 1999 into 2000, so\n"
         "  --from DATE   starts the days at DATE (YYYY-MM-DD): --from 2000-01-01 gives the days\n"
         "                2000-01-03 to 2015-11-11 of the long history\n";
}

namespace {

// The days of a real history from `from` on; those of a history that runs from 1999 into
// 2000 up to the end of 1999 when they start before 2000: one daily file cannot hold both sides.
std::vector<DailyRecord> historyRecords(std::string_view csv, bool crossesTwoThousand,
                                        std::optional<CalendarDate> from) {
  std::optional<float> to;
  // As YYMMDD numbers 1999-12-31 is 991231 but 2000-01-03 is 103, so the dates would fall where
  // they have to ascend. With no start date, or one before 2000, the days therefore stop at
  // 991231; with a start in 2000 or later there is no upper end.
  if (crossesTwoThousand && (!from || from->year < 2000)) to = toYymmdd(CalendarDate{1999, 12, 31});
  std::vector<DailyRecord> records;
  // The built-in text goes through the same row reader as brx import. The empty first argument
  // means that no earlier record exists which the first date would have to follow.
  CsvImport rows(std::nullopt, [&records](const DailyRecord& record) { records.push_back(record); });
  // The limits have to be set before the text is added, or rows outside them would be read as
  // wanted ones.
  rows.keepDates(from ? std::optional(toYymmdd(*from)) : std::nullopt, to);
  rows.add(csv);
  rows.finish();
  return records;
}

}  // namespace

int runDemo(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseOptions(args, {"--from"}, {"--nyse", "--nyse-long"});
  // This parser is given no names for the positional arguments, so their number is checked by
  // hand; parsed.positional[0] below relies on it.
  if (parsed.positional.empty()) throw UsageError("missing DIR");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument \"" + parsed.positional[1] + "\"");
  const bool sample = parsed.flags.contains("--nyse"), longHistory = parsed.flags.contains("--nyse-long");
  if (sample && longHistory) throw UsageError("--nyse and --nyse-long are two histories: choose one");
  std::optional<CalendarDate> from;
  if (const auto option = parsed.options.find("--from"); option != parsed.options.end()) {
    // The synthetic days have fixed dates, so a start date has a meaning only for the two
    // histories.
    if (!sample && !longHistory) throw UsageError("--from goes with --nyse or --nyse-long");
    from = parseIsoDate(option->second);
    if (!from) throw UsageError("--from \"" + option->second + "\" is not a YYYY-MM-DD date");
  }
  std::vector<DailyRecord> records;
  std::string what = "synthetic trading days";
  if (sample || longHistory) {
    records = historyRecords(sample ? nyseSampleCsv() : nyseLongCsv(), longHistory, from);
    what = std::string("NYSE trading days (real data, ") + (sample ? "S&P 100" : "S&P 500") + " close)";
    // Reached when the start lies after the last day, as with --from 2016-01-01. It also keeps the
    // vector from being empty where front() and back() are used for the closing message.
    if (records.empty()) throw CommandFailure("the history holds no day from " + parsed.options.at("--from") + " on");
  } else {
    records = demoRecords();
  }
  const std::filesystem::path directory = parsed.positional[0];
  std::error_code error;
  // A directory that exists already is not an error here. With the error code given, a failure is
  // returned and not thrown, and is then reported with the path.
  std::filesystem::create_directories(directory, error);
  if (error) throw platform::PlatformError("create directory", directory.string(), error.message());
  // One writer at a time, from the look for files already there to the last file written.
  const WriterLock lock(directory / "BRX.NDX");
  for (const char* name : {"BRX.NDX", "DEF1", "MEM1"}) {
    // symlink_status does not follow links, so a link that points to nothing also counts as an
    // existing file. All three names are looked at before the first write, so a refusal leaves
    // none of them half done.
    if (std::filesystem::exists(std::filesystem::symlink_status(directory / name))) {
      throw CommandFailure((directory / name).string() + " already exists; brx demo never overwrites a file");
    }
  }

  replaceFileContents(directory / "BRX.NDX", encodeRecords(records));
  // The suggested defaults and printer (type E on port 1), as brx init writes them.
  saveChartDefaults(ChartDefaults{}, directory / "DEF1");
  UserMemo memo;
  // Records are counted from 1, so the size is also the number of the last record: 1300 for the
  // synthetic days. The 16-bit field holds numbers up to 32,767.
  memo.lastRecord = static_cast<std::int16_t>(records.size());
  saveUserMemo(memo, directory / "MEM1");
  std::string batchFiles;
  // Each name brings its own leading comma, so with no batch file written the message simply ends
  // after MEM1.
  for (const std::string& name : writeMissingBatchFiles(directory)) batchFiles += ", " + name;

  io.out << directory.string() << ": BRX.NDX with " << records.size() << " " << what << " from "
         << csvDate(records.front().date) << " to " << csvDate(records.back().date) << ", DEF1, MEM1"
         << batchFiles << "\n";
  return kExitOk;
}

}  // namespace zo::brx
