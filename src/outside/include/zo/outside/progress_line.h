#pragma once
// A progress line for a long import: shown on a terminal only, once the work has taken about
// a second, redrawn in place a few times a second, and cleared away when the work ends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace zo::brx {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  ProgressLine(std::ostream& out, bool terminal, std::string label,
               std::function<Clock::time_point()> now = Clock::now);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine();  // clears the line if it was shown

  // `done` of `total` (bytes or rows) of the step `what` ("reading adv=A.csv").
  void show(const std::string& what, std::uint64_t done, std::uint64_t total);

 private:
  std::ostream& out_;
  bool terminal_;
  std::string label_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point lastShown_{};
  std::size_t shownWidth_ = 0;
};

}  // namespace zo::brx
