#pragma once
// The numbers of CSV rows: a plain decimal ("1244.44", "1900") the quick way, anything else
// through std::from_chars. Both give the same single-precision number, correctly rounded.

#include <string_view>
#include <system_error>

namespace zo::brx {

struct CsvNumber {
  float value = 0;
  const char* end = nullptr;  // where the number stopped, as std::from_chars says it
  std::errc error{};
};

CsvNumber readCsvNumber(std::string_view text);

}  // namespace zo::brx
