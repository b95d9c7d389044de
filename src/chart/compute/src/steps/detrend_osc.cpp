// L — DETREND OSC.: a short minus a long exponential average of the close.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class DetrendOsc final : public IndicatorStep {
 public:
  // The short average has its own length from the settings, while the long one follows the periods
  // picked in the menu. A short length of 4 gives a factor of 0.4.
  explicit DetrendOsc(const StepSetup& setup)
      : shortFactor_(2.0f / static_cast<float>(setup.shortDtoAverage + 1)), smoothing_(setup.smoothing) {}

  BarOutputs advance(const BarInputs& bar) override {
    // Starting both at the first close makes bar 1 yield 0 instead of a long climb from zero.
    if (bar.i == 1) shortAverage_ = longAverage_ = bar.close;
    shortAverage_ = shortAverage_ + (bar.close - shortAverage_) * shortFactor_;
    longAverage_ = longAverage_ + (bar.close - longAverage_) * smoothing_;
    return {.value = shortAverage_ - longAverage_};
  }

 private:
  float shortFactor_;
  float smoothing_;
  float shortAverage_ = 0;
  float longAverage_ = 0;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeDetrendOsc(const StepSetup& setup) {
  return std::make_unique<DetrendOsc>(setup);
}

}  // namespace zo::chart::steps
