// F — SUMMATION INDEX: the running sum of the McClellan oscillator, from 1,000.
#include "steps/steps.h"
#include "steps/trend_pair.h"

namespace zo::chart::steps {
namespace {

class SummationIndex final : public IndicatorStep {
 public:
  BarOutputs advance(const BarInputs& bar) override {
    const float oscillator = trends_.advance(bar.advSum - bar.decSum);
    sum_ = sum_ + oscillator;
    return {.value = sum_};
  }

 private:
  TrendPair trends_;
  float sum_ = 1000.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeSummationIndex(const StepSetup&) {
  return std::make_unique<SummationIndex>();
}

}  // namespace zo::chart::steps
