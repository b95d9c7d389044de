// G — TRIN: 1 minus the exponential average of the Arms index.
// A bar whose Arms index is undefined (declining issues or up volume of 0) leaves the average
// as it was, so the bar repeats the previous value.
#include <cmath>

#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class Trin final : public IndicatorStep {
 public:
  explicit Trin(const StepSetup& setup) : smoothing_(setup.smoothing) {}

  BarOutputs advance(const BarInputs& bar) override {
    const float divisor = bar.decSum * bar.upVol100;
    if (divisor != 0) {
      const float arms = bar.advSum / divisor * bar.downVol100;
      if (std::isfinite(arms)) average_ = average_ + (arms - average_) * smoothing_;
    }
    return {.value = 1.0f - average_};
  }

 private:
  float smoothing_;
  float average_ = 1.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeTrin(const StepSetup& setup) { return std::make_unique<Trin>(setup); }

}  // namespace zo::chart::steps
