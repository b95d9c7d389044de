#pragma once
// The soundness check of a daily file's content: what `brx check` reports. The checker takes
// the records one at a time, so a file of any size is checked in a fixed amount of memory.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::brx {

// The problem of a file length that is not a multiple of 28, if it has one.
std::optional<std::string> lengthProblem(std::uint64_t length);

// Every problem of the records handed to it in file order, each reported as one line naming
// the record number.
class DailyChecker {
 public:
  explicit DailyChecker(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
  void next(const DailyRecord& record);
  std::size_t recordCount() const { return count_; }

 private:
  std::function<void(const std::string&)> report_;
  std::optional<DailyRecord> previous_;
  std::size_t count_ = 0;
};

struct DailyCheck {
  std::size_t recordCount = 0;
  std::optional<float> firstDate;
  std::optional<float> lastDate;
  std::vector<std::string> problems;  // each one line, naming the record number
};

// The whole check of bytes held in memory.
DailyCheck checkDailyBytes(std::string_view bytes);

}  // namespace zo::brx
