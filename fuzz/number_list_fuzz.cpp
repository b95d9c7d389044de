// The console's numeric line input from any typed line: the asked-for count of numbers or
// nothing, each one a finite number or an overflow, never NaN.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/number_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int count = 1 + data[0] % 8;
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (const auto numbers = zo::platform::parseNumberList(line, count)) {
    if (numbers->size() != static_cast<std::size_t>(count)) std::abort();
    for (float value : *numbers) {
      if (std::isnan(value)) std::abort();
    }
  }
  if (const auto one = zo::platform::parseTypedNumber(line); one && std::isnan(*one)) std::abort();
  return 0;
}
