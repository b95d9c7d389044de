// Q — VOL. OSC.: the 10 % trend minus the 5 % trend of up minus down volume, scaled by 0.32.
#include "steps/steps.h"
#include "steps/trend_pair.h"

namespace zo::chart::steps {
namespace {

class VolOsc final : public IndicatorStep {
 public:
  BarOutputs advance(const BarInputs& bar) override {
    const float oscillator = trends_.advance(bar.upVol100 - bar.downVol100);
    return {.value = oscillator * 0.32f};
  }

 private:
  TrendPair trends_;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeVolOsc(const StepSetup&) { return std::make_unique<VolOsc>(); }

}  // namespace zo::chart::steps
