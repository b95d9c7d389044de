#include <ostream>

#include "brx.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "daily_check.h"
#include "file_bytes.h"

namespace zo::brx {

std::string_view checkDetails() {
  return "Reads the daily file FILE and reports its record count, its first and last date and every\n"
         "problem found: a length that is not a multiple of 28 bytes, a date that is not a valid\n"
         "YYMMDD date, dates out of order or repeated (the chart's date search needs ascending\n"
         "dates), negative or non-finite counts and volumes, up plus down volume above the total.\n"
         "Exit status 0 when there is no problem, 1 when problems were found, 2 when FILE cannot be\n"
         "read.\n";
}

int runCheck(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"FILE"});
  const std::string& file = parsed.positional[0];
  const DailyCheck check = checkDailyBytes(readFileBytes(file));
  io.out << file << ": " << check.recordCount << (check.recordCount == 1 ? " record\n" : " records\n");
  if (check.firstDate) io.out << "first date: " << dateText(*check.firstDate) << "\n";
  if (check.lastDate) io.out << "last date: " << dateText(*check.lastDate) << "\n";
  for (const std::string& problem : check.problems) io.out << "problem: " << problem << "\n";
  if (check.problems.empty()) {
    io.out << "no problems found\n";
    return kExitOk;
  }
  io.out << check.problems.size() << (check.problems.size() == 1 ? " problem found\n" : " problems found\n");
  io.err << "brx: check: " << file << ": " << check.problems.size()
         << (check.problems.size() == 1 ? " problem found\n" : " problems found\n");
  return kExitRefused;
}

}  // namespace zo::brx
