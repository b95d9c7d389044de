/*
 * Holds the fixed table that ties a menu letter to its texts, its rule for the default number of
 * periods, the factory of its step and its drawing hints. The menu rules read the prompt columns,
 * while computeChart finds a row by letter and calls its factory, so a new indicator needs both a
 * row here and a factory in steps.h. Rows are filled by position, so their values must keep the
 * field order of IndicatorInfo. The letters have gaps, N and R to U among them, so a row is found
 * by search and not by its offset from 'A'.
 */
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
    IndicatorInfo{'A', "MO #1", "MO#1", D::HalfShortAverage, false, false, steps::makeMo1, F::General, S::PeriodsAndAHalf, 0, R::Automatic, 0, 0, 0},
    IndicatorInfo{'B', "AD-LINE", "AD-LINE", D::None, false, false, steps::makeAdLine, F::General, S::FixedBar, 14, R::None, 0, 0, 0},
    IndicatorInfo{'C', "QV LINE ENVELOPE", "QV LINE", D::None, true, false, steps::makeQvLineEnvelope, F::Envelope, S::FixedBar, 30, R::None, 0, 0, 0},
    IndicatorInfo{'D', "VOLUME", "AVE.VOL", D::HalfShortAverage, false, false, steps::makeVolume, F::Volume, S::PeriodsAndAHalf, 0, R::None, 0, 0, 0},
    IndicatorInfo{'E', "MC CLELLAN OSCILLATOR", "MC OSC", D::None, false, false, steps::makeMcClellanOscillator, F::General, S::FixedBar, 40, R::Fixed, 0, 80, -80},
    IndicatorInfo{'F', "SUMMATION INDEX", "SUM. IND", D::None, false, false, steps::makeSummationIndex, F::General, S::FixedBar, 40, R::None, 0, 0, 0},
    IndicatorInfo{'G', "TRIN", "TRIN", D::ShortAverage, false, false, steps::makeTrin, F::General, S::PeriodsAndAHalf, 0, R::Fixed, 0, 0.2f, -0.2f},
    IndicatorInfo{'H', "MACD", "MACD", D::None, false, false, steps::makeMacd, F::WithSignal, S::FixedBar, 40, R::Automatic, 0, 0, 0},
    IndicatorInfo{'I', "RSI", "RSI", D::LongAverage, false, false, steps::makeRsi, F::General, S::Periods, 0, R::Fixed, 50, 70, 30},
    IndicatorInfo{'J', "STOCHASTICS", "STO", D::LongAverage, false, false, steps::makeStochastics, F::WithSignal, S::PeriodsAndAHalf, 0, R::Fixed, 50, 80, 20},
    IndicatorInfo{'K', "RATE OF CHANGE", "R OF C", D::LongAverage, false, false, steps::makeRateOfChange, F::General, S::PeriodsAndAHalf, 0, R::Automatic, 0, 0, 0},
    IndicatorInfo{'L', "DETREND OSC.", "DTO", D::LongAverage, false, true, steps::makeDetrendOsc, F::General, S::PeriodsAndAHalf, 0, R::Automatic, 0, 0, 0},
    IndicatorInfo{'M', "QV OSC.", "QV OSC", D::LongAverage, false, false, steps::makeQvOsc, F::General, S::Periods, 0, R::Fixed, 50, 70, 30},
    IndicatorInfo{'O', "A-D DIFF. INDEX", "AD DIFF", D::ShortAverage, false, false, steps::makeAdDiffIndex, F::General, S::FixedBar, 14, R::Automatic, 0, 0, 0},
    IndicatorInfo{'P', "U-D DIFF. INDEX", "UD DIFF", D::ShortAverage, false, false, steps::makeUdDiffIndex, F::General, S::PeriodsAndAHalf, 0, R::Automatic, 0, 0, 0},
    IndicatorInfo{'Q', "VOL. OSC.", "VOL.OSC.", D::None, false, false, steps::makeVolOsc, F::General, S::FixedBar, 20, R::Automatic, 0, 0, 0},
    IndicatorInfo{'V', "UP AND DOWN VOL.", "U&D VOL", D::LongAverage, false, false, steps::makeUpAndDownVol, F::UpAndDownVolume, S::PeriodsAndAHalf, 0, R::None, 0, 0, 0},
    IndicatorInfo{'W', "MODIFIED OBV", "MOBV", D::None, false, false, steps::makeModifiedObv, F::General, S::PeriodsAndAHalf, 0, R::None, 0, 0, 0},
};
// clang-format on

}  // namespace

// The span views a static array, so it and pointers to its rows stay valid for the whole run. Rows
// come in letter order.
std::span<const IndicatorInfo> indicatorTable() { return kIndicators; }

// Accepts either case: 'c' and 'C' both give the QV LINE ENVELOPE row, while 'N' or 0 gives null,
// which callers must test for. The first match wins, so a repeated letter would hide the later
// row.
const IndicatorInfo* findIndicator(char key) {
  // Where char is signed it can be negative, and toupper is undefined for negative values other
  // than EOF; the cast to unsigned char keeps the argument in range.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  const auto found = std::find_if(kIndicators.begin(), kIndicators.end(),
                                  [upper](const IndicatorInfo& info) { return info.key == upper; });
  return found == kIndicators.end() ? nullptr : &*found;
}

}  // namespace zo::chart
