// K — RATE OF CHANGE: the close as a percentage of the close `periods` bars earlier, flat at
// 100 until bar periods + 10. An earlier close of 0 repeats the previous value.
#include <cmath>

#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class RateOfChange final : public IndicatorStep {
 public:
  explicit RateOfChange(const StepSetup& setup) : periods_(setup.periods) {}

  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i <= periods_) {
      value_ = 100.0f;
    } else {
      const float earlier = bar.closeOf(bar.i - periods_);
      if (earlier != 0) {
        const float rate = bar.close * 100.0f / earlier;
        if (std::isfinite(rate)) value_ = rate;
      }
    }
    if (bar.i < periods_ + 10) value_ = 100.0f;
    return {.value = value_};
  }

 private:
  std::int16_t periods_;
  float value_ = 100.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeRateOfChange(const StepSetup& setup) {
  return std::make_unique<RateOfChange>(setup);
}

}  // namespace zo::chart::steps
