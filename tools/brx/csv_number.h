#pragma once
// The numbers of CSV rows: a plain decimal ("1244.44", "1900") the quick way, anything else
// through std::from_chars. Both give the same single-precision number, correctly rounded.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace zo::brx {

struct CsvNumber {
  float value = 0;
  const char* end = nullptr;  // where the number stopped, as std::from_chars says it
  std::errc error{};
};

CsvNumber readCsvNumber(std::string_view text);

// The number `digits` x 10^-fractionDigits (of `count` digits in all) when both of its parts
// are exact in single precision, correctly rounded as std::from_chars gives it; false when not.
bool exactDecimal(std::uint64_t digits, std::size_t count, std::size_t fractionDigits, float& value);

}  // namespace zo::brx
