#pragma once
// The eighteen indicators: one table entry per menu letter, one step per indicator.
// A step is created for each chart (which sets its state as on bar 1) and is then advanced
// once per bar, oldest bar first.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "zo/chart/three_day_bars.h"

namespace zo::chart {

struct RunState;

// What the computation loop prepares for bar i, as every step sees it.
struct BarInputs {
  std::int16_t i = 0;  // bar number, 1 ... 210
  float advSum = 0;
  float decSum = 0;
  float volSum = 0;
  float upVol100 = 0;    // upVolSum x 100
  float downVol100 = 0;  // downVolSum x 100
  float high = 0;
  float low = 0;
  float close = 0;
  float priceChange = 0;  // close minus the previous bar's close; 0 on bar 1
  const BarWindow* bars = nullptr;
  // The close of bar k (from 1) of the window.
  float closeOf(std::int32_t k) const { return (*bars)[static_cast<std::size_t>(k - 1)].close; }
};

// What a step produces for one bar. Lines an indicator does not have stay 0.
struct BarOutputs {
  float value = 0;
  float signal = 0;
  float middle = 0;
  float lower = 0;
};

// The parameters a step is created with, for one chart.
struct StepSetup {
  std::int16_t periods = 1;
  float smoothing = 0.4f;
  float envelopePercent = 0.05f;
  std::int16_t shortDtoAverage = 3;  // already made effective (at least 1)
  RunState* run = nullptr;           // state that lives for the whole run
};

class IndicatorStep {
 public:
  virtual ~IndicatorStep() = default;
  virtual BarOutputs advance(const BarInputs& bar) = 0;
};

using StepFactory = std::unique_ptr<IndicatorStep> (*)(const StepSetup& setup);

// Where the default number of periods comes from; none: the menu does not ask for periods.
enum class PeriodsDefault { None, HalfShortAverage, ShortAverage, LongAverage };

// How the drawing shows the indicator (price part and indicator part).
enum class DrawingFamily {
  General,          // value line
  Envelope,         // C: upper band (signal), middle, value, lower band
  WithSignal,       // H, J: value line and signal points
  Volume,           // D: coloured by the close's move; bars from a zero base with 1 period
  UpAndDownVolume,  // V: two lines in a shorter panel
};

enum class ReferenceLines { None, Fixed, Automatic };

// Where the indicator's line begins on a chart of all 210 bars (a zoomed chart begins it after
// bar 20, and no chart before bar 14).
enum class LineStart {
  PeriodsAndAHalf,  // after 1.5 x the periods, rounded
  Periods,          // after the periods
  FixedBar,         // after lineStartBar
};

struct IndicatorInfo {
  char key;                   // upper-case menu letter
  std::string_view menuText;  // "MO #1"
  std::string_view label;     // printed on the chart; DETREND OSC. appends the short length
  PeriodsDefault periodsDefault;
  bool asksPercent;          // only C
  bool labelHasShortLength;  // only L: "DTO" followed by the short length in free format
  StepFactory makeStep;
  DrawingFamily family;
  LineStart lineStart;
  std::int16_t lineStartBar;  // when lineStart is FixedBar
  ReferenceLines referenceLines;
  float referenceMiddle;  // fixed levels, when referenceLines is Fixed
  float referenceUpper;
  float referenceLower;
  bool asksPeriods() const { return periodsDefault != PeriodsDefault::None; }
};

// All eighteen, in menu-letter order.
std::span<const IndicatorInfo> indicatorTable();
// The entry of a letter (either case), nullptr for a letter that names no indicator.
const IndicatorInfo* findIndicator(char key);

}  // namespace zo::chart
