/*
 * Fills a directory with a made-up installation: daily records, chart defaults, user memo and
 * batch files. The three data files must all be absent before the first is written, so a refusal
 * never leaves a mix of old and new ones. The batch files are treated differently: those already
 * there are kept and do not stop the command.
 */
#include <filesystem>
#include <ostream>
#include <system_error>

#include "batch_files.h"
#include "breadth_csv.h"
#include "brx.h"
#include "calendar_date.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "demo_data.h"
#include "file_bytes.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/settings_files.h"

namespace zo::brx {

std::string_view demoDetails() {
  return "Creates DIR if needed and writes a demo installation into it: BRX.NDX with 1,300 trading\n"
         "days of synthetic market breadth ending on 2026-11-30 (weekdays without the usual NYSE\n"
         "holidays), DEF1 with the suggested chart defaults and MEM1 with the last record as the last\n"
         "chart, printer type E on port 1. The data is made up: a seeded random walk, the same bytes\n"
         "on every machine. An existing BRX.NDX, DEF1 or MEM1 in DIR is never overwritten. Also\n"
         "writes the batch files TASKRUNACH.BAT and B_BATCH.BAT of the Exit menu (shell scripts\n"
         "that only print a message) where DIR has none of its own.\n";
}

int runDemo(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"DIR"});
  const std::filesystem::path directory = parsed.positional[0];
  std::error_code error;
  // The error_code form keeps the failure here, where it is rethrown with the directory's name. A
  // directory that exists already is no error.
  std::filesystem::create_directories(directory, error);
  if (error) throw platform::PlatformError("create directory", directory.string(), error.message());
  for (const char* name : {"BRX.NDX", "DEF1", "MEM1"}) {
    // symlink_status looks at the link itself, so a link to nothing also counts as an existing
    // file; a plain exists(path) would follow it and find none.
    if (std::filesystem::exists(std::filesystem::symlink_status(directory / name))) {
      throw CommandFailure((directory / name).string() + " already exists; brx demo never overwrites a file");
    }
  }

  const std::vector<DailyRecord> records = demoRecords();
  replaceFileContents(directory / "BRX.NDX", encodeRecords(records));
  // The suggested defaults and printer (type E on port 1), as brx init writes them.
  saveChartDefaults(ChartDefaults{}, directory / "DEF1");
  UserMemo memo;
  // The field has 16 bits: the 1,300 demo records fit, but more than 32,767 would not.
  memo.lastRecord = static_cast<std::int16_t>(records.size());
  saveUserMemo(memo, directory / "MEM1");
  std::string batchFiles;
  // Names only the files written now, so the line printed below ends after MEM1 when DIR had both.
  for (const std::string& name : writeMissingBatchFiles(directory)) batchFiles += ", " + name;

  io.out << directory.string() << ": BRX.NDX with " << records.size() << " synthetic trading days from "
         << csvDate(records.front().date) << " to " << csvDate(records.back().date) << ", DEF1, MEM1"
         << batchFiles << "\n";
  return kExitOk;
}

}  // namespace zo::brx
