// E — MC CLELLAN OSCILLATOR: the 10 % trend minus the 5 % trend of net advances.
#include "steps/steps.h"
#include "steps/trend_pair.h"

namespace zo::chart::steps {
namespace {

class McClellanOscillator final : public IndicatorStep {
 public:
  BarOutputs advance(const BarInputs& bar) override {
    return {.value = trends_.advance(bar.advSum - bar.decSum)};
  }

 private:
  TrendPair trends_;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeMcClellanOscillator(const StepSetup&) {
  return std::make_unique<McClellanOscillator>();
}

}  // namespace zo::chart::steps
