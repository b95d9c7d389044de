// C — QV LINE ENVELOPE: a cumulative volume-weighted breadth line, its average and bands
// envelopePercent (a fraction) above and below the average.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class QvLineEnvelope final : public IndicatorStep {
 public:
  explicit QvLineEnvelope(const StepSetup& setup) : fraction_(setup.envelopePercent) {}

  BarOutputs advance(const BarInputs& bar) override {
    const float x = bar.advSum * bar.upVol100 * 0.00001f - bar.decSum * bar.downVol100 * 0.00001f;
    line_ = line_ + x;
    average_ = average_ + (line_ - average_) * 0.25f;
    const float band = average_ * fraction_;
    return {.value = line_, .signal = average_ + band, .middle = average_, .lower = average_ - band};
  }

 private:
  float fraction_;
  float line_ = 20000.0f;
  float average_ = 20000.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeQvLineEnvelope(const StepSetup& setup) {
  return std::make_unique<QvLineEnvelope>(setup);
}

}  // namespace zo::chart::steps
