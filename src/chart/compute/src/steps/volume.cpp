// D — VOLUME: the exponential average of the bar's volume, starting at the first bar's volume.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class Volume final : public IndicatorStep {
 public:
  explicit Volume(const StepSetup& setup) : smoothing_(setup.smoothing) {}

  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i == 1) average_ = bar.volSum;
    average_ = average_ + (bar.volSum - average_) * smoothing_;
    return {.value = average_};
  }

 private:
  float smoothing_;
  float average_ = 0;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeVolume(const StepSetup& setup) { return std::make_unique<Volume>(setup); }

}  // namespace zo::chart::steps
