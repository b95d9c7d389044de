// H — MACD: a fast minus a slow exponential average of the close, with a signal line.
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class Macd final : public IndicatorStep {
 public:
  BarOutputs advance(const BarInputs& bar) override {
    if (bar.i == 1) fast_ = slow_ = bar.close;
    fast_ = fast_ + (bar.close - fast_) * 0.15f;
    slow_ = slow_ + (bar.close - slow_) * 0.074f;
    const float macd = fast_ - slow_;
    signal_ = signal_ + (macd - signal_) * 0.2f;
    return {.value = macd, .signal = signal_};
  }

 private:
  float fast_ = 0;
  float slow_ = 0;
  float signal_ = 0;
};

}  // namespace

std::unique_ptr<IndicatorStep> makeMacd(const StepSetup&) { return std::make_unique<Macd>(); }

}  // namespace zo::chart::steps
