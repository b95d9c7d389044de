#include <filesystem>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "breadth_csv.h"
#include "brx.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "file_bytes.h"

namespace zo::brx {

std::string_view importDetails() {
  return "Appends the rows of the CSV file CSV (\"-\" reads standard input) to the daily file FILE,\n"
         "creating FILE when it does not exist. The CSV starts with the header\n"
         "date,adv,dec,vol,upvol,downvol,oex (or ...,index); dates are YYYY-MM-DD (1950-2049) or\n"
         "YYMMDD. Every date must come after the one before it and after the last record of FILE:\n"
         "the chart's date search relies on ascending dates. The first bad row refuses the whole\n"
         "input (\"line N: reason\") and FILE stays as it was. The new content is written to a\n"
         "temporary file beside FILE, flushed and renamed over it, so FILE is never half written.\n";
}

namespace {

std::string readCsv(const std::string& name, CommandIo& io) {
  if (name != "-") return readFileBytes(name);
  std::string text{std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>()};
  if (io.in.bad()) throw CommandFailure("reading the CSV from standard input failed");
  return text;
}

}  // namespace

int runImport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"CSV", "FILE"});
  const std::string& csvName = parsed.positional[0];
  const std::string& file = parsed.positional[1];
  const std::string csv = readCsv(csvName, io);

  std::string bytes;
  if (std::filesystem::exists(file)) bytes = readFileBytes(file);
  if (bytes.size() % static_cast<std::size_t>(kRecordSize) != 0) {
    throw CommandFailure(file + ": length " + std::to_string(bytes.size()) +
                         " bytes is not a multiple of 28; nothing appended (brx check " + file + ")");
  }
  const std::vector<DailyRecord> existing = decodeRecords(bytes);
  const std::optional<float> lastDate =
      existing.empty() ? std::nullopt : std::optional<float>(existing.back().date);

  std::vector<DailyRecord> rows;
  try {
    rows = importCsv(csv, lastDate);
  } catch (const CsvRowError& error) {
    throw CommandFailure(csvName + ": " + error.what() + "; nothing written to " + file);
  }
  for (const DailyRecord& row : rows) appendRecord(bytes, row);
  replaceFileContents(file, bytes);
  io.out << file << ": " << rows.size() << (rows.size() == 1 ? " record" : " records") << " added, "
         << existing.size() + rows.size() << " in all\n";
  return kExitOk;
}

}  // namespace zo::brx
