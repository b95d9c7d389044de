// A — MO #1: the advance-decline line minus its exponential average, rescaled around 50.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

constexpr float kLineStart = 40000.0f;
constexpr float kSmoothingCap = 0.67f;

class Mo1 final : public IndicatorStep {
 public:
  explicit Mo1(const StepSetup& setup) : smoothing_(setup.smoothing) {}

  BarOutputs advance(const BarInputs& bar) override {
    const float d = bar.advSum - bar.decSum;
    line_ = line_ + d;
    // This touches only a pick of 1 period, whose smoothing of 1 would make the average equal the
    // line and the result a constant 50; 2 periods give 0.667, just under the cap.
    if (smoothing_ > kSmoothingCap) smoothing_ = kSmoothingCap;
    average_ = average_ + (line_ - average_) * smoothing_;
    // Equals 50 plus a twentieth of the gap: a gap of 200 gives 120000 / 2000 = 60.
    const float mo1 = ((line_ - average_) * 100.0f + 100000.0f) / 2000.0f;
    return {.value = mo1};
  }

 private:
  float smoothing_;
  float line_ = kLineStart;
  float average_ = kLineStart;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeMo1(const StepSetup& setup) { return std::make_unique<Mo1>(setup); }

}  // namespace zo::chart::steps
