#pragma once
// The plain up and down sums over the last `periods` bars, as RSI (close changes) and
// QV OSC. (breadth quantity) keep them, and their ratio 100 / (up + down) x up.

#include <array>
#include <cstdint>
#include <optional>

#include "zo/chart/three_day_bars.h"

namespace zo::chart::steps {

class UpDownWindow {
 public:
  explicit UpDownWindow(std::int16_t periods) : periods_(periods) {}

  // Enters the amount x of bar i (from bar 2 on). Returns the ratio, or nothing when it is
  // undefined (the sums add up to 0).
  std::optional<float> enter(std::int16_t i, float x);

 private:
  std::int16_t periods_;
  std::array<float, kBarCount + 1> up_{};  // indexed by bar number; [0] stands for "no bar"
  std::array<float, kBarCount + 1> down_{};
  float leavingUp_ = 0;
  float leavingDown_ = 0;
  float upSum_ = 0;
  float downSum_ = 0;
};

}  // namespace zo::chart::steps
