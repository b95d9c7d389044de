// O — A-D DIFF. INDEX: the smoothed percentage of advancing issues.
#include "steps/diffusion_index.h"
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class AdDiffIndex final : public DiffusionIndex {
 public:
  using DiffusionIndex::DiffusionIndex;
  BarOutputs advance(const BarInputs& bar) override { return advanceShare(bar.advSum, bar.decSum); }
};

}  // namespace

std::unique_ptr<IndicatorStep> makeAdDiffIndex(const StepSetup& setup) {
  return std::make_unique<AdDiffIndex>(setup);
}

}  // namespace zo::chart::steps
