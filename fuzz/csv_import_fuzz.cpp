// The CSV import from any bytes: rows, or a refusal naming a line; every row it gives obeys
// the record rules brx check applies and comes after the one before it. The same bytes read
// in pieces, as a file is read (the first byte chooses their size), give the same records or
// the same refusal.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "breadth_csv.h"
#include "record_rules.h"

namespace {

// The records read, or the refusal's text; the records as the daily file's bytes.
std::string importInPieces(std::string_view text, std::size_t pieceSize) {
  std::vector<zo::DailyRecord> rows;
  try {
    zo::brx::CsvImport import(std::nullopt, [&rows](const zo::DailyRecord& record) { rows.push_back(record); });
    for (std::size_t at = 0; at < text.size(); at += pieceSize) import.add(text.substr(at, pieceSize));
    import.finish();
  } catch (const zo::brx::CsvRowError& error) {
    if (error.line() == 0) std::abort();
    return std::string("refused: ") + error.what();
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!zo::brx::recordProblems(rows[i]).empty()) std::abort();
    if (i > 0 && !(rows[i].date > rows[i - 1].date)) std::abort();
  }
  return zo::encodeRecords(rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string whole = importInPieces(text, text.size() + 1);
  const std::size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 64;
  if (importInPieces(text, pieceSize) != whole) std::abort();
  return 0;
}
