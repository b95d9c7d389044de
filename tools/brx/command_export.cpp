#include <ostream>

#include "breadth_csv.h"
#include "brx.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "file_bytes.h"

namespace zo::brx {

std::string_view exportDetails() {
  return "Writes the daily file FILE as CSV to standard output, or with --out CSV to the file CSV\n"
         "(replaced as a whole). The header is date,adv,dec,vol,upvol,downvol,oex; each row is one\n"
         "record, each value in the shortest text that reads back to the same single-precision\n"
         "number, the date as YYYY-MM-DD (two-digit years 50-99 are 19xx, 00-49 are 20xx). A date\n"
         "that is not a valid YYMMDD date is written as its raw number, so that nothing is lost;\n"
         "brx import refuses such a row until it is corrected. A FILE whose length is not a\n"
         "multiple of 28 bytes is refused (brx check FILE shows the damage).\n";
}

int runExport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"FILE"}, {"--out"});
  const std::string& file = parsed.positional[0];
  const std::string bytes = readFileBytes(file);
  if (bytes.size() % static_cast<std::size_t>(kRecordSize) != 0) {
    throw CommandFailure(file + ": length " + std::to_string(bytes.size()) +
                         " bytes is not a multiple of 28 (brx check " + file + " shows the damage)");
  }
  const std::string csv = exportCsv(decodeRecords(bytes));
  if (const auto out = parsed.options.find("--out"); out != parsed.options.end() && out->second != "-") {
    replaceFileContents(out->second, csv);
  } else {
    io.out << csv;
    io.out.flush();
    if (!io.out) throw CommandFailure("writing the CSV to standard output failed");
  }
  return kExitOk;
}

}  // namespace zo::brx
