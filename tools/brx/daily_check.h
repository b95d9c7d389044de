#pragma once
// The soundness check of a daily file's content: what `brx check` reports.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zo::brx {

struct DailyCheck {
  std::size_t recordCount = 0;
  std::optional<float> firstDate;
  std::optional<float> lastDate;
  std::vector<std::string> problems;  // each one line, naming the record number
};

DailyCheck checkDailyBytes(std::string_view bytes);

}  // namespace zo::brx
