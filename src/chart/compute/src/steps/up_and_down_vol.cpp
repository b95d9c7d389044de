// V — UP AND DOWN VOL.: exponential averages of down volume (value) and up volume (signal).
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class UpAndDownVol final : public IndicatorStep {
 public:
  explicit UpAndDownVol(const StepSetup& setup) : smoothing_(setup.smoothing) {}

  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i == 1) {
      up_ = bar.upVol100;
      down_ = bar.downVol100;
    }
    up_ = up_ + (bar.upVol100 - up_) * smoothing_;
    down_ = down_ + (bar.downVol100 - down_) * smoothing_;
    return {.value = down_, .signal = up_};
  }

 private:
  float smoothing_;
  float up_ = 0;
  float down_ = 0;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeUpAndDownVol(const StepSetup& setup) {
  return std::make_unique<UpAndDownVol>(setup);
}

}  // namespace zo::chart::steps
