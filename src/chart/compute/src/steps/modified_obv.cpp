// W — MODIFIED OBV: a balance from 20,000 that adds a smoothed flow of price change times
// volume difference. The flow lives in the run state and carries over to the next chart.
#include "steps/steps.h"
#include "zo/chart/compute_chart.h"

namespace zo::chart::steps {
namespace {

class ModifiedObv final : public IndicatorStep {
 public:
  explicit ModifiedObv(const StepSetup& setup) : flow_(setup.run->modifiedObvFlow) {}

  BarOutputs advance(const BarInputs& bar) override {
    const float dv = bar.upVol100 - bar.downVol100;
    const float sign = dv < 0 && bar.priceChange < 0 ? -1.0f : 1.0f;
    const float v = sign * (bar.priceChange * dv * 0.001f);
    flow_ = flow_ + (v - flow_) * 0.5f;
    balance_ = balance_ + flow_;
    return {.value = balance_};
  }

 private:
  float& flow_;
  float balance_ = 20000.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeModifiedObv(const StepSetup& setup) {
  return std::make_unique<ModifiedObv>(setup);
}

}  // namespace zo::chart::steps
