/*
 * Stores each bar's rise or fall under its bar number, so the running sums add the newest amount
 * and drop the one leaving without adding up the window again.
 */
#include "steps/up_down_window.h"

#include <cmath>

namespace zo::chart::steps {

std::optional<float> UpDownWindow::enter(std::int16_t i, float x) {
  const auto bar = static_cast<std::size_t>(i);
  if (x > 0) up_[bar] = x;
  if (x < 0) down_[bar] = std::fabs(x);
  // With 14 periods, bar 14 drops the zero in slot 0 and bar 15 drops bar 1.
  if (periods_ <= i) {
    const auto leaving = static_cast<std::size_t>(i - periods_);
    leavingUp_ = up_[leaving];
    leavingDown_ = down_[leaving];
  }
  if (x > 0) upSum_ = upSum_ + x;
  upSum_ = upSum_ - leavingUp_;
  if (x < 0) downSum_ = downSum_ + std::fabs(x);
  downSum_ = downSum_ - leavingDown_;
  const float total = upSum_ + downSum_;
  if (total == 0) return std::nullopt;
  const float quotient = 100.0f / total;
  const float ratio = quotient * upSum_;
  if (!std::isfinite(ratio)) return std::nullopt;
  return ratio;
}

}  // namespace zo::chart::steps
