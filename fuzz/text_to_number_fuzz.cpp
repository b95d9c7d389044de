// Text to number from any bytes: a number (an overflow is infinite) or 0, never NaN, never a
// crash; whole-number rounding of any result is defined.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zo/shared/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = zo::textToNumber(text);
  if (std::isnan(value)) std::abort();
  (void)zo::toInt16(value);
  return 0;
}
