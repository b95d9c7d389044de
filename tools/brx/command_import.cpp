#include <algorithm>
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

  std::string existing;
  if (std::filesystem::exists(file)) existing = readFileBytes(file);
  if (existing.size() % static_cast<std::size_t>(kRecordSize) != 0) {
    throw CommandFailure(file + ": length " + std::to_string(existing.size()) +
                         " bytes is not a multiple of 28; nothing appended (brx check " + file + ")");
  }
  const std::size_t existingCount = existing.size() / static_cast<std::size_t>(kRecordSize);
  std::optional<float> lastDate;
  if (existingCount > 0) {
    RecordBytes last{};
    std::copy_n(existing.end() - kRecordSize, kRecordSize, last.begin());
    lastDate = decodeRecord(last).date;
  }

  // The rows go out in blocks as they are read; a bad row throws inside the replacement, which
  // then removes its temporary file and leaves FILE as it was.
  constexpr std::size_t kBlockBytes = 4096 * static_cast<std::size_t>(kRecordSize);
  std::size_t added = 0;
  try {
    replaceFile(file, [&](FileSink& sink) {
      sink.write(existing);
      std::string().swap(existing);
      std::string block;
      block.reserve(kBlockBytes);
      importCsv(csv, lastDate, [&](const DailyRecord& row) {
        appendRecord(block, row);
        ++added;
        if (block.size() >= kBlockBytes) {
          sink.write(block);
          block.clear();
        }
      });
      sink.write(block);
    });
  } catch (const CsvRowError& error) {
    throw CommandFailure(csvName + ": " + error.what() + "; nothing written to " + file);
  }
  const std::size_t rowCount = added;
  io.out << file << ": " << rowCount << (rowCount == 1 ? " record" : " records") << " added, "
         << existingCount + rowCount << " in all\n";
  return kExitOk;
}

}  // namespace zo::brx
