// The CSV import from any bytes: rows, or a refusal naming a line; every row it gives obeys
// the record rules brx check applies and comes after the one before it. The same bytes read
// in pieces, as a file is read (the first byte chooses their size), give the same records or
// the same refusal: read whole, most rows go through the quick reader straight from the text;
// in pieces of at most 64 bytes, line by line. And every row the quick reader takes from the
// start of the bytes has the values std::from_chars reads from its fields, bit for bit.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/outside/breadth_csv.h"
#include "zo/outside/plain_csv_row.h"
#include "zo/outside/record_rules.h"

namespace {

// The records read, or the refusal's text; the records as the daily file's bytes.
std::string importInPieces(std::string_view text, std::size_t pieceSize) {
  std::vector<zo::DailyRecord> rows;
  try {
    zo::brx::CsvImport import(std::nullopt,
                              [&rows](const zo::DailyRecord& record) { rows.push_back(record); });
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

// The quick reader on the first bytes, in a room of exactly its reading size (the rest of it
// the bytes that follow, or digits).
void checkQuickRowAgainstFromChars(std::string_view text) {
  char room[zo::brx::kPlainRowRoom];
  std::memset(room, '5', sizeof room);
  std::memcpy(room, text.data(), std::min(text.size(), sizeof room));
  zo::DailyRecord record;
  const char* const end = zo::brx::readPlainRow(room, record);
  if (!end) return;
  if (*end != '\n' && *end != '\r') std::abort();
  const float values[] = {record.adv, record.dec, record.vol, record.upVol, record.downVol, record.oex};
  const char* field = std::find(static_cast<const char*>(room), end, ',');  // the comma before each value
  for (const float value : values) {
    if (field == end) std::abort();
    const char* const start = field + 1;
    const char* const stop = std::find(start, end, ',');
    float expected = 0;
    const auto [read, error] = std::from_chars(start, stop, expected);
    if (error != std::errc() || read != stop ||
        std::bit_cast<std::uint32_t>(expected) != std::bit_cast<std::uint32_t>(value))
      std::abort();
    field = stop;
  }
  if (field != end) std::abort();  // more than seven fields
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string whole = importInPieces(text, text.size() + 1);
  const std::size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 64;
  if (importInPieces(text, pieceSize) != whole) std::abort();
  checkQuickRowAgainstFromChars(text);
  return 0;
}
