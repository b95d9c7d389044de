#pragma once
// O and P — the diffusion indexes: the exponential average of a share in percent, from 50.
// A bar whose share is undefined (both parts 0) leaves the average as it was.

#include <cmath>

#include "zo/chart/indicators.h"

namespace zo::chart::steps {

class DiffusionIndex : public IndicatorStep {
 public:
  explicit DiffusionIndex(const StepSetup& setup) : smoothing_(setup.smoothing) {}

 protected:
  BarOutputs advanceShare(float part, float other) {
    const float whole = part + other;
    if (whole != 0) {
      const float share = part / whole * 100.0f;
      if (std::isfinite(share)) average_ = average_ + (share - average_) * smoothing_;
    }
    return {.value = average_};
  }

 private:
  float smoothing_;
  float average_ = 50.0f;
};

}  // namespace zo::chart::steps
