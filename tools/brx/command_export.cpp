/*
 * Streams a daily file out as CSV, to standard output or to a file. One row writer serves both: it
 * collects text into blocks and hands each to a callback, which alone knows the destination. The
 * length and the target are checked before the first row, so a refused export writes nothing.
 */
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "breadth_csv.h"
#include "brx.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "file_bytes.h"
#include "record_stream.h"

namespace zo::brx {

std::string_view exportDetails() {
  return "Writes the daily file FILE as CSV to standard output, or with --out CSV to the file CSV\n"
         "(replaced as a whole). The header is date,adv,dec,vol,upvol,downvol,oex; each row is one\n"
         "record, each value in the shortest text that reads back to the same single-precision\n"
         "number, the date as YYYY-MM-DD (two-digit years 50-99 are 19xx, 00-49 are 20xx). A date\n"
         "that is not a valid YYMMDD date is written as its raw number, so that nothing is lost;\n"
         "brx import refuses such a row until it is corrected. A FILE whose length is not a\n"
         "multiple of 28 bytes is refused (brx check FILE shows the damage), and so is a CSV that\n"
         "is FILE itself (by its name, a link or a hard link).\n";
}

namespace {

// The rows in blocks of about this many bytes, so that a file of any size goes out in a fixed
// amount of memory.
constexpr std::size_t kBlockBytes = 1 << 16;

void writeRows(RecordStream& records, const std::function<void(std::string_view)>& write) {
  // The header starts the first block, so a daily file without records still gives a CSV with its
  // header.
  std::string block = std::string(kCsvHeader) + "\n";
  while (const auto record = records.next()) {
    block += csvRow(*record);
    // Tested after a whole row is added, so a block runs past 65,536 bytes by less than one row
    // and no row is split.
    if (block.size() >= kBlockBytes) {
      write(block);
      block.clear();
    }
  }
  // Writes what the loop left over; this is an empty text when the last row had just filled a
  // block.
  write(block);
}

}  // namespace

int runExport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"FILE"}, {"--out"});
  const std::string& file = parsed.positional[0];
  RecordStream records(file);
  // Refused by its length alone, before a byte is read.
  if (records.length() % kRecordSize != 0) {
    throw CommandFailure(file + ": length " + std::to_string(records.length()) +
                         " bytes is not a multiple of 28 (brx check " + file + " shows the damage)");
  }
  // "--out -" means standard output, the same as no --out.
  if (const auto out = parsed.options.find("--out"); out != parsed.options.end() && out->second != "-") {
    refuseTargetThatIs("--out", out->second, file, "the daily file " + file);
    removeStaleReplacements(out->second);
    // The rows are read and written inside the replacement, so an error halfway comes up before
    // the new CSV has taken the old one's place.
    replaceFile(out->second, [&records](FileSink& sink) {
      writeRows(records, [&sink](std::string_view bytes) { sink.write(bytes); });
    });
  } else {
    writeRows(records, [&io](std::string_view bytes) {
      io.out << bytes;
      requireWritten(io.out);
    });
    io.out.flush();
    requireWritten(io.out);
  }
  return kExitOk;
}

}  // namespace zo::brx
