// B — AD-LINE: the running sum of net advances, from 40,000.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class AdLine final : public IndicatorStep {
 public:
  BarOutputs advance(const BarInputs& bar) override {
    const float d = bar.advSum - bar.decSum;
    line_ = line_ + d;
    return {.value = line_};
  }

 private:
  float line_ = 40000.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeAdLine(const StepSetup&) { return std::make_unique<AdLine>(); }

}  // namespace zo::chart::steps
