#include <algorithm>
#include <array>
#include <cctype>

#include "steps/steps.h"
#include "zo/chart/indicators.h"

namespace zo::chart {

namespace {

using D = PeriodsDefault;
using F = DrawingFamily;
using R = ReferenceLines;
using S = LineStart;

// clang-format off
// key, menu text, label, periods default, asks %, label + short length, step, family,
// line start and its bar, reference lines, middle, upper, lower
constexpr std::array kIndicators{
    IndicatorInfo{'A', "MO #1", "MO#1", D::halfShortAverage, false, false, steps::makeMo1, F::general, S::periodsAndAHalf, 0, R::automatic, 0, 0, 0},
    IndicatorInfo{'B', "AD-LINE", "AD-LINE", D::none, false, false, steps::makeAdLine, F::general, S::fixedBar, 14, R::none, 0, 0, 0},
    IndicatorInfo{'C', "QV LINE ENVELOPE", "QV LINE", D::none, true, false, steps::makeQvLineEnvelope, F::envelope, S::fixedBar, 30, R::none, 0, 0, 0},
    IndicatorInfo{'D', "VOLUME", "AVE.VOL", D::halfShortAverage, false, false, steps::makeVolume, F::volume, S::periodsAndAHalf, 0, R::none, 0, 0, 0},
    IndicatorInfo{'E', "MC CLELLAN OSCILLATOR", "MC OSC", D::none, false, false, steps::makeMcClellanOscillator, F::general, S::fixedBar, 40, R::fixed, 0, 80, -80},
    IndicatorInfo{'F', "SUMMATION INDEX", "SUM. IND", D::none, false, false, steps::makeSummationIndex, F::general, S::fixedBar, 40, R::none, 0, 0, 0},
    IndicatorInfo{'G', "TRIN", "TRIN", D::shortAverage, false, false, steps::makeTrin, F::general, S::periodsAndAHalf, 0, R::fixed, 0, 0.2f, -0.2f},
    IndicatorInfo{'H', "MACD", "MACD", D::none, false, false, steps::makeMacd, F::withSignal, S::fixedBar, 40, R::automatic, 0, 0, 0},
    IndicatorInfo{'I', "RSI", "RSI", D::longAverage, false, false, steps::makeRsi, F::general, S::periods, 0, R::fixed, 50, 70, 30},
    IndicatorInfo{'J', "STOCHASTICS", "STO", D::longAverage, false, false, steps::makeStochastics, F::withSignal, S::periodsAndAHalf, 0, R::fixed, 50, 80, 20},
    IndicatorInfo{'K', "RATE OF CHANGE", "R OF C", D::longAverage, false, false, steps::makeRateOfChange, F::general, S::periodsAndAHalf, 0, R::automatic, 0, 0, 0},
    IndicatorInfo{'L', "DETREND OSC.", "DTO", D::longAverage, false, true, steps::makeDetrendOsc, F::general, S::periodsAndAHalf, 0, R::automatic, 0, 0, 0},
    IndicatorInfo{'M', "QV OSC.", "QV OSC", D::longAverage, false, false, steps::makeQvOsc, F::general, S::periods, 0, R::fixed, 50, 70, 30},
    IndicatorInfo{'O', "A-D DIFF. INDEX", "AD DIFF", D::shortAverage, false, false, steps::makeAdDiffIndex, F::general, S::fixedBar, 14, R::automatic, 0, 0, 0},
    IndicatorInfo{'P', "U-D DIFF. INDEX", "UD DIFF", D::shortAverage, false, false, steps::makeUdDiffIndex, F::general, S::periodsAndAHalf, 0, R::automatic, 0, 0, 0},
    IndicatorInfo{'Q', "VOL. OSC.", "VOL.OSC.", D::none, false, false, steps::makeVolOsc, F::general, S::fixedBar, 20, R::automatic, 0, 0, 0},
    IndicatorInfo{'V', "UP AND DOWN VOL.", "U&D VOL", D::longAverage, false, false, steps::makeUpAndDownVol, F::upAndDownVolume, S::periodsAndAHalf, 0, R::none, 0, 0, 0},
    IndicatorInfo{'W', "MODIFIED OBV", "MOBV", D::none, false, false, steps::makeModifiedObv, F::general, S::periodsAndAHalf, 0, R::none, 0, 0, 0},
};
// clang-format on

}  // namespace

std::span<const IndicatorInfo> indicatorTable() { return kIndicators; }

const IndicatorInfo* findIndicator(char key) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  const auto found = std::find_if(kIndicators.begin(), kIndicators.end(),
                                  [upper](const IndicatorInfo& info) { return info.key == upper; });
  return found == kIndicators.end() ? nullptr : &*found;
}

}  // namespace zo::chart
