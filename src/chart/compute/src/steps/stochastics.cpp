// J — STOCHASTICS: the close's place in the range of the last `periods` closes, smoothed
// twice (%K and %D). A window of equal closes has no range: the raw value of the previous
// bar is used again.
#include <cmath>

#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class Stochastics final : public IndicatorStep {
 public:
  explicit Stochastics(const StepSetup& setup) : periods_(setup.periods) {}

  BarOutputs advance(const BarInputs& bar) override {
    float highest = 0.01f;
    float lowest = 90000.0f;
    if (periods_ <= bar.i) {
      for (int j = 0; j < periods_; ++j) {
        const float close = bar.closeOf(bar.i - j);
        if (close < lowest) lowest = close;
        if (close > highest) highest = close;
      }
    }
    if (periods_ < bar.i) {
      const float range = highest - lowest;
      if (range != 0) {
        const float place = (bar.close - lowest) / range;
        if (std::isfinite(place)) raw_ = place * 100.0f;
      }
    }
    if (bar.i <= periods_) k_ = raw_ = d_ = 50.0f;
    k_ = k_ + (raw_ - k_) * 0.33f;
    d_ = d_ + (k_ - d_) * 0.33f;
    return {.value = k_, .signal = d_};
  }

 private:
  std::int16_t periods_;
  float raw_ = 50.0f;
  float k_ = 50.0f;
  float d_ = 50.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeStochastics(const StepSetup& setup) {
  return std::make_unique<Stochastics>(setup);
}

}  // namespace zo::chart::steps
