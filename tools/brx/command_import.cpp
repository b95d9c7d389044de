#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

#include "breadth_csv.h"
#include "brx.h"
#include "command_args.h"
#include "daily_bytes.h"
#include "file_bytes.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {

std::string_view importDetails() {
  return "Appends the rows of the CSV file CSV (\"-\" reads standard input) to the daily file FILE,\n"
         "creating FILE when it does not exist. The CSV starts with the header\n"
         "date,adv,dec,vol,upvol,downvol,oex (or ...,index); dates are YYYY-MM-DD (1950-2049) or\n"
         "YYMMDD. Every date must come after the one before it and after the last record of FILE:\n"
         "the chart's date search relies on ascending dates. The first bad row refuses the whole\n"
         "input (\"line N: reason\") and FILE stays as it was. The new content is written to a\n"
         "temporary file beside FILE, flushed and renamed over it, so FILE is never half written;\n"
         "temporary files an interrupted import left beside FILE are removed first. A row is\n"
         "refused by the rules brx check reports (no negative or non-finite count or volume, up plus\n"
         "down volume at most the total). CSV holds at most 256 MB.\n";
}

namespace {

// A CSV of a million days is some 60 MB; anything beyond this is not a file of daily rows.
constexpr std::uint64_t kMaxCsvBytes = std::uint64_t{256} << 20;

// A CSV file is read in pieces of this size as its rows are written, never held whole.
constexpr std::size_t kCsvPieceBytes = 128 * 1024;

// A daily file is some 28 bytes a row against some 47 of CSV: asked to start writing every
// 256 KiB, a typical import's final flush has only its last part left to wait for (1 MiB,
// the default, leaves an import of 36,525 rows all of it).
constexpr std::int64_t kImportFlushStep = 256 * 1024;

std::string readStandardInput(CommandIo& io) {
  std::string text;
  char buffer[65536];
  while (io.in.read(buffer, sizeof buffer) || io.in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(io.in.gcount()));
    if (text.size() > kMaxCsvBytes) {
      throw CommandFailure("standard input: the CSV is too large (more than " + std::to_string(kMaxCsvBytes) +
                           " bytes); nothing written");
    }
  }
  if (io.in.bad()) throw CommandFailure("reading the CSV from standard input failed");
  return text;
}

RecordBytes lastRecordOf(const FileReader& daily, const std::string& file) {
  RecordBytes last{};
  const auto at = static_cast<off_t>(daily.size() - kRecordSize);
  ssize_t got;
  do got = ::pread(daily.descriptor(), last.data(), last.size(), at);
  while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(last.size())) {
    throw platform::PlatformError(
        "open", file, got < 0 ? std::strerror(errno) : "the file became shorter while it was read");
  }
  return last;
}

bool isMissing(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) != 0 && errno == ENOENT;  // a link to nothing makes its file
}

}  // namespace

int runImport(const CommandArgs& args, CommandIo& io) {
  const ParsedArgs parsed = parseArgs(args, {"CSV", "FILE"});
  const std::string& csvName = parsed.positional[0];
  const std::string& file = parsed.positional[1];
  // The CSV file is opened first, so that its refusals come before anything else.
  std::unique_ptr<FileReader> csvFile;
  std::string csvText;
  if (csvName == "-")
    csvText = readStandardInput(io);
  else
    csvFile = std::make_unique<FileReader>(csvName, kMaxCsvBytes, "open");

  // The records FILE holds already are copied over as they stand; only the last is read here.
  std::unique_ptr<FileReader> existing;
  if (!isMissing(file)) existing = std::make_unique<FileReader>(file, kMaxInputBytes, "open");
  removeStaleReplacements(file);
  const std::uint64_t existingBytes = existing ? existing->size() : 0;
  if (existingBytes % kRecordSize != 0) {
    throw CommandFailure(file + ": length " + std::to_string(existingBytes) +
                         " bytes is not a multiple of 28; nothing appended (brx check " + file + ")");
  }
  const std::uint64_t existingCount = existingBytes / kRecordSize;
  std::optional<float> lastDate;
  if (existingCount > 0) lastDate = decodeRecord(lastRecordOf(*existing, file)).date;

  // The rows go out in blocks as they are read; a bad row throws inside the replacement, which
  // then removes its temporary file and leaves FILE as it was.
  constexpr std::size_t kBlockBytes = 4096 * static_cast<std::size_t>(kRecordSize);
  std::size_t added = 0;
  const auto writeRows = [&](FileSink& sink) {
    if (existing) sink.copyFrom(existing->descriptor(), file, 0, static_cast<std::int64_t>(existingBytes));
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    std::size_t used = 0;
    CsvImport rows(lastDate, [&](std::span<const DailyRecord> run) {
      added += run.size();
      while (!run.empty()) {
        const std::size_t fits = std::min(run.size(), (kBlockBytes - used) / kRecordSize);
        if constexpr (kRecordIsItsBytes) {
          std::memcpy(block.get() + used, run.data(), fits * kRecordSize);
        } else {
          for (std::size_t i = 0; i < fits; ++i) {
            const RecordBytes bytes = encodeRecord(run[i]);
            std::memcpy(block.get() + used + i * kRecordSize, bytes.data(), bytes.size());
          }
        }
        used += fits * kRecordSize;
        run = run.subspan(fits);
        if (used == kBlockBytes) {
          sink.write(std::string_view(block.get(), used));
          used = 0;
        }
      }
    });
    if (csvFile) {
      std::string piece(kCsvPieceBytes, '\0');
      while (const std::size_t got = csvFile->read(piece.data(), piece.size()))
        rows.add(std::string_view(piece.data(), got));
    } else {
      rows.add(csvText);
    }
    rows.finish();
    sink.write(std::string_view(block.get(), used));
  };
  try {
    replaceFile(file, writeRows, kImportFlushStep);
  } catch (const CsvRowError& error) {
    throw CommandFailure(csvName + ": " + error.what() + "; nothing written to " + file);
  }
  const std::size_t rowCount = added;
  io.out << file << ": " << rowCount << (rowCount == 1 ? " record" : " records") << " added, "
         << existingCount + rowCount << " in all\n";
  return kExitOk;
}

}  // namespace zo::brx
