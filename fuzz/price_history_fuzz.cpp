// A stock's price file from any bytes: rows, or a refusal of its own. Every row has a finite
// close and volume, neither negative, and comes after the one before it, whichever way round
// the file ran. The first byte chooses a separator to try the quick splitter on.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "prices/price_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<zo::brx::PriceRow> rows;
  zo::brx::PriceReadOptions options;
  options.numbers.decimalComma = size > 0 && data[0] % 5 == 0;
  try {
    zo::brx::readPriceHistory(text, options, rows);
  } catch (const zo::brx::PriceFileError&) {
    return 0;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!std::isfinite(rows[i].close) || rows[i].close < 0 || !std::isfinite(rows[i].volume) || rows[i].volume < 0)
      std::abort();
    if (i > 0 && rows[i].day <= rows[i - 1].day) std::abort();
  }
  return 0;
}
