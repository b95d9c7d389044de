/*
 * Writes the records of a daily file as CSV, to the output stream, to a file replaced as a whole,
 * or as one file a series. The options and the length of the file are checked first. Both
 * single-CSV ways share one row writer, which filters and formats the records and leaves the
 * destination to the function it is given.
 */
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "brx.h"
#include "record_stream.h"
#include "series_export.h"
#include "zo/outside/breadth_csv.h"
#include "zo/outside/calendar_date.h"
#include "zo/outside/command_args.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/file_bytes.h"

namespace zo::brx {

std::string_view exportDetails() {
  return "Writes the daily file FILE as CSV to standard output, or with --out CSV to the file CSV\n"
         "(replaced as a whole). The header is date,adv,dec,vol,upvol,downvol,oex; each row is one\n"
         "record, each value in the shortest text that reads back to the same single-precision\n"
         "number, the date as YYYY-MM-DD (two-digit years 50-99 are 19xx, 00-49 are 20xx). A date\n"
         "that is not a valid YYMMDD date is written as its raw number, so that nothing is lost;\n"
         "brx import refuses such a row until it is corrected. A FILE whose length is not a\n"
         "multiple of 28 bytes is refused (brx check FILE shows the damage), and so is a CSV that\n"
         "is FILE itself (by its name, a link or a hard link).\n"
         "  --from DATE, --to DATE   only the records from or up to DATE (YYYY-MM-DD)\n"
         "  --series DIR             instead of one CSV, one file a series into DIR (made when missing),\n"
         "                           as the free advance/decline archives lay them out: advn.csv,\n"
         "                           decln.csv, advv.csv, declv.csv, unchv.csv (total - up - down) and\n"
         "                           oex.csv, each \"YYYYMMDD, value\" lines, volumes in millions of\n"
         "                           shares as stored. brx import adv=DIR/advn.csv dec=DIR/decln.csv\n"
         "                           upvol=DIR/advv.csv downvol=DIR/declv.csv unchvol=DIR/unchv.csv\n"
         "                           oex=DIR/oex.csv FILE brings back the same records.\n";
}

namespace {

// The rows in blocks of about this many bytes, so that a file of any size goes out in a fixed
// amount of memory.
constexpr std::size_t kBlockBytes = 1 << 16;

// The view handed to write is valid only during the call, because the block behind it is cleared
// and filled again.
void writeRows(RecordStream& records, const DayRange& range, const std::function<void(std::string_view)>& write) {
  // The header starts the first block, so an empty file or a range that holds no record still
  // gives a CSV with its header line.
  std::string block = std::string(kCsvHeader) + "\n";
  const bool ranged = range.from || range.to;
  while (const auto record = records.next()) {
    if (ranged) {
      const std::optional<CalendarDate> day = yymmddDate(record->date);
      // A record without a valid date cannot be placed in a range and is left out. With no range
      // the date is not looked at, and such a record is written too.
      if (!day || !range.holds(*day)) continue;
    }
    block += csvRow(*record);
    // Tested after the row is added, so a block can exceed 65,536 bytes by part of a row, and rows
    // are never split between blocks.
    if (block.size() >= kBlockBytes) {
      write(block);
      block.clear();
    }
  }
  // Sends the rest, which is the whole output when it is smaller than one block.
  write(block);
}

}  // namespace

int runExport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"FILE"}, {"--out", "--from", "--to", "--series"});
  const std::string& file = parsed.positional[0];
  DayRange range;
  // Each option is paired with the end of the range it sets, so one body serves both; an option
  // that is not given leaves its end open.
  for (const auto& [option, end] : {std::pair{"--from", &range.from}, std::pair{"--to", &range.to}}) {
    const auto given = parsed.options.find(option);
    if (given == parsed.options.end()) continue;
    *end = parseIsoDate(given->second);
    if (!*end) throw UsageError(std::string(option) + " \"" + given->second + "\" is not a YYYY-MM-DD date");
  }
  const auto series = parsed.options.find("--series");
  if (series != parsed.options.end() && parsed.options.contains("--out"))
    throw UsageError("--out and --series are two ways out: choose one");
  RecordStream records(file);
  // Refused by its length alone, before a byte is read.
  if (records.length() % kRecordSize != 0) {
    throw CommandFailure(file + ": length " + std::to_string(records.length()) +
                         " bytes is not a multiple of 28 (brx check " + file + " shows the damage)");
  }
  if (series != parsed.options.end()) {
    exportSeries(file, range, series->second);
    return kExitOk;
  }
  // A "-" after --out means standard output, the same as leaving the option out.
  if (const auto out = parsed.options.find("--out"); out != parsed.options.end() && out->second != "-") {
    refuseTargetThatIs("--out", out->second, file, "the daily file " + file);
    removeStaleReplacements(out->second);
    // FILE is read while the new CSV is being written, so a read error surfaces inside the
    // replacement and the old CSV stays.
    replaceFile(out->second, [&records, &range](FileSink& sink) {
      writeRows(records, range, [&sink](std::string_view bytes) { sink.write(bytes); });
    });
  } else {
    writeRows(records, range, [&io](std::string_view bytes) {
      io.out << bytes;
      // Tested after each block, so a closed pipe ends the export early instead of after the whole
      // file.
      requireWritten(io.out);
    });
    io.out.flush();
    requireWritten(io.out);
  }
  return kExitOk;
}

}  // namespace zo::brx
