/*
 * Sets up a directory by creating it if needed and writing the starting files it lacks, then
 * reports their names. DEF1 and MEM1 are left alone when present, so a second run only fills gaps.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "zo/outside/batch_files.h"
#include "zo/outside/command_args.h"
#include "zo/outside/command_io.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"
#include "zo/shared/writer_lock.h"

namespace zo::brx {

int runInit(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"DIR"});
  const std::filesystem::path directory = parsed.positional[0];
  std::error_code error;
  // The directory has to be there before the lock is taken on a path inside it.
  std::filesystem::create_directories(directory, error);
  if (error) throw platform::PlatformError("create directory", directory.string(), error.message());
  // One writer at a time, from the look for missing files (and the count of BRX.NDX) to the
  // last file written.
  const WriterLock lock(directory / "DEF1");

  const auto missing = [&](const char* name) {
    // symlink_status does not follow a link, so even a link to nothing counts as present and is
    // not written through.
    return !std::filesystem::exists(std::filesystem::symlink_status(directory / name));
  };
  std::string written;
  if (missing("DEF1")) {
    saveChartDefaults(ChartDefaults{}, directory / "DEF1");
    written += " DEF1";
  }
  if (missing("MEM1")) {
    UserMemo memo;
    const std::int64_t records = DailyFile(directory / "BRX.NDX").recordCount();
    // The field has 16 bits, so a larger count is capped: 40000 records are stored as 32767.
    memo.lastRecord = static_cast<std::int16_t>(records > 32767 ? 32767 : records);
    saveUserMemo(memo, directory / "MEM1");
    written += " MEM1";
  }
  for (const std::string& name : writeMissingBatchFiles(directory)) written += " " + name;
  io.out << directory.string() << ": "
         << (written.empty() ? "all files already there, nothing written" : "wrote" + written) << "\n";
  return kExitOk;
}

}  // namespace zo::brx
