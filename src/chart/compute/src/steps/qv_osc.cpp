// M — QV OSC.: the up share of a volume-weighted breadth quantity over the last `periods` bars.
// Bar 1 computes nothing and holds 50; a bar whose window sums to 0 repeats the previous value.
#include "steps/steps.h"
#include "steps/up_down_window.h"

namespace zo::chart::steps {
namespace {

class QvOsc final : public IndicatorStep {
 public:
  explicit QvOsc(const StepSetup& setup) : window_(setup.periods) {}

  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i > 1) {
      const float x = bar.advSum * bar.upVol100 / 10000.0f - bar.decSum * bar.downVol100 / 10000.0f;
      if (const auto ratio = window_.enter(bar.i, x)) value_ = *ratio;
    }
    return {.value = value_};
  }

 private:
  UpDownWindow window_;
  float value_ = 50.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeQvOsc(const StepSetup& setup) { return std::make_unique<QvOsc>(setup); }

}  // namespace zo::chart::steps
