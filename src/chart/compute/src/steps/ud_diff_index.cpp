// P — U-D DIFF. INDEX: the smoothed percentage of up volume.
#include "steps/diffusion_index.h"
#include "steps/steps.h"

namespace zo::chart::steps {
namespace {

class UdDiffIndex final : public DiffusionIndex {
 public:
  using DiffusionIndex::DiffusionIndex;
  BarOutputs advance(const BarInputs& bar) override { return advanceShare(bar.upVol100, bar.downVol100); }
};

}  // namespace

std::unique_ptr<IndicatorStep> makeUdDiffIndex(const StepSetup& setup) {
  return std::make_unique<UdDiffIndex>(setup);
}

}  // namespace zo::chart::steps
