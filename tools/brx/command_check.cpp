/*
 * Checks a daily file in one forward pass and reports what it finds. The length check and the
 * record checker send their findings through one callback, which prints and counts them, and that
 * count alone decides the closing line and the exit status.
 */
#include <ostream>

#include "brx.h"
#include "daily_check.h"
#include "record_stream.h"
#include "zo/outside/command_args.h"
#include "zo/outside/daily_bytes.h"

namespace zo::brx {

std::string_view checkDetails() {
  return "Reads the daily file FILE and reports its record count, its first and last date and every\n"
         "problem found: a length that is not a multiple of 28 bytes, a date that is not a valid\n"
         "YYMMDD date, dates out of order or repeated (the chart's date search needs ascending\n"
         "dates), negative or non-finite counts and volumes, up plus down volume above the total.\n"
         "brx import refuses a row by the same rules. The file is read in blocks, so a file of any\n"
         "size is checked. Exit status 0 when there is no problem, 1 when problems were found, 2 when\n"
         "FILE cannot be read or the report cannot be written.\n";
}

namespace {

std::string problemsText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " problem found\n" : " problems found\n");
}

}  // namespace

int runCheck(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"FILE"});
  const std::string& file = parsed.positional[0];
  RecordStream records(file);
  const std::uint64_t count = records.recordCount();
  io.out << file << ": " << count << (count == 1 ? " record\n" : " records\n");
  // Records are counted from 1, so the last one is number count. An empty file has neither date,
  // and a file of one record shows the same date twice.
  if (count > 0) {
    io.out << "first date: " << dateText(records.recordAt(1).date) << "\n";
    io.out << "last date: " << dateText(records.recordAt(count).date) << "\n";
  }
  std::size_t problems = 0;
  const auto report = [&](const std::string& problem) {
    ++problems;
    io.out << "problem: " << problem << "\n";
    // Tested after each problem, so a failed output is noticed during a long report and not only
    // at its end.
    requireWritten(io.out);
  };
  // A bad length is reported but does not end the run; the records are still checked after it.
  if (const auto problem = lengthProblem(records.length())) report(*problem);
  DailyChecker checker(report);
  while (const auto record = records.next()) checker.next(*record);
  if (problems == 0) {
    io.out << "no problems found\n";
  } else {
    io.out << problemsText(problems);
  }
  // Buffered text may fail only when it is flushed, so the flush comes before the last test and
  // before a status is returned.
  io.out.flush();
  requireWritten(io.out);
  if (problems == 0) return kExitOk;
  // The count is repeated here so that it is still seen when the report itself is redirected.
  io.err << "brx: check: " << file << ": " << problemsText(problems);
  return kExitRefused;
}

}  // namespace zo::brx
