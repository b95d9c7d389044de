// The CSV import from any bytes: rows, or a refusal naming a line; every row it gives obeys
// the record rules brx check applies and comes after the one before it.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "breadth_csv.h"
#include "record_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<zo::DailyRecord> rows = zo::brx::importCsv(text, std::nullopt);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!zo::brx::recordProblems(rows[i]).empty()) std::abort();
      if (i > 0 && !(rows[i].date > rows[i - 1].date)) std::abort();
    }
  } catch (const zo::brx::CsvRowError& error) {
    if (error.line() == 0) std::abort();
  }
  return 0;
}
