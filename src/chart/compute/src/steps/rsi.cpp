// I — RSI: the share of rising close changes in all close changes of the last `periods` bars.
// Bar 1 computes nothing and holds 50; a window without any change repeats the previous value.
#include "steps/steps.h"
#include "steps/up_down_window.h"

namespace zo::chart::steps {
namespace {

class Rsi final : public IndicatorStep {
 public:
  explicit Rsi(const StepSetup& setup) : window_(setup.periods) {}

  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i > 1) {
      const float change = bar.close - bar.closeOf(bar.i - 1);
      if (const auto ratio = window_.enter(bar.i, change)) value_ = *ratio;
    }
    return {.value = value_};
  }

 private:
  UpDownWindow window_;
  float value_ = 50.0f;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeRsi(const StepSetup& setup) { return std::make_unique<Rsi>(setup); }

}  // namespace zo::chart::steps
