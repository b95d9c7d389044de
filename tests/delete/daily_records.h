#pragma once
// Daily files for the deletion tests: n records that differ in every field, and the file's
// bytes without one of them.

#include <cstdint>
#include <string>

#include "zo/shared/daily_file.h"

namespace zo::pruner::testing {

inline DailyRecord sampleRecord(std::int64_t n) {
  const auto k = static_cast<float>(n);
  return DailyRecord{static_cast<float>(900101 + n % 28),
                     1000 + k,
                     900 - k / 8,
                     150 + k / 4,
                     70 + k / 3,
                     60 + k / 5,
                     400 + k / 10};
}

inline std::string sampleBytes(std::int64_t count, std::int64_t without = 0) {
  std::string bytes;
  for (std::int64_t n = 1; n <= count; ++n) {
    if (n != without) appendRecord(bytes, sampleRecord(n));
  }
  return bytes;
}

}  // namespace zo::pruner::testing
