// Every indicator, on real and generated daily files, at several end records, periods,
// percentages, zoom modes and defaults, against the reference computation bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart_compare.h"
#include "fixtures.h"
#include "reference_chart.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"

namespace zo::test {
namespace {

// End records count from 1 and must lie between 630 and the number of records, because 210 bars of
// three days reach back 629 records from the end.
struct DataSet {
  const char* name;
  std::vector<DailyRecord> records;
  std::vector<int> endRecords;
};

// The end records take the earliest full window, one in between and the newest: for breadth.csv,
// 630 starts at record 1 and 742 at record 113.
std::vector<DataSet> dataSets() {
  return {{"breadth.csv", breadthRecords(), {630, 700, 742}},
          {"synthetic seed 7", syntheticRecords(800, 7), {630, 777, 800}},
          {"synthetic seed 99", syntheticRecords(650, 99), {630, 641, 650}}};
}

ChartDefaults defaultsA() { return ChartDefaults{}; }  // 30, 8.5, 3, 20, 10, .05, .6
// A short average of 5 halves to 2.5 and so exercises the rounding rule. A short DTO average of 1
// gives weight 2 / (1 + 1) = 1, making that average the close itself.
ChartDefaults defaultsB() { return ChartDefaults{5, 8.5f, 1, 14, 5, .03f, .5f}; }

// Periods as the menu resolves them, written out separately: which default, halves to even.
int referencePeriods(char key, double typed, const ChartDefaults& d) {
  // Ties go to the even number: 10 gives 5, and 5 gives 2.5, which becomes 2.
  int half = static_cast<int>(std::nearbyint(d.shortAverage / 2.0));
  int fallback = 0;
  switch (key) {
    case 'A':
    case 'D':
      fallback = half;
      break;
    case 'G':
    case 'O':
    case 'P':
      fallback = static_cast<int>(std::nearbyint(d.shortAverage));
      break;
    case 'I':
    case 'J':
    case 'K':
    case 'L':
    case 'M':
    case 'V':
      fallback = static_cast<int>(std::nearbyint(d.longAverage));
      break;
    default:
      return -1;  // not asked
  }
  // Rounding comes before the zero test, so 0.4 also takes the default. The limits come last and
  // therefore bind the default too.
  int p = static_cast<int>(std::nearbyint(typed));
  if (p == 0) p = fallback;
  if (p > 50) p = 50;
  if (p < 1) p = 1;
  return p;
}

// Runs each case twice, once through file, menu and chart code and once through the reference, and
// compares the bits. Eleven letters with 6 periods, C with 3 percentages and six plain letters, at
// 3 zooms, make 225 charts for each end record and set of defaults, 4050 in all.
TEST(MatchesReference, EveryIndicatorOnEveryDataSetEndRecordPeriodPercentAndZoom) {
  const std::string keys = "ABCDEFGHIJKLMOPQVW";
  const std::vector<double> typedPeriods = {0, 1, 2, 7, 14, 50};
  const std::vector<float> typedPercents = {0, 0.1f, 0.025f};
  int charts = 0;
  for (const DataSet& data : dataSets()) {
    TempDir dir;
    writeDailyFile(dir / "BRX.NDX", data.records);
    const DailyFile file(dir / "BRX.NDX");
    for (int end : data.endRecords) {
      const chart::BarWindow bars = chart::loadBars(file, end);
      const ReferenceBars refBars = referenceBars(data.records, end);
      for (const ChartDefaults& defaults : {defaultsA(), defaultsB()}) {
        const chart::ChartSettings settings = chart::chartSettingsFrom(defaults);
        for (char key : keys) {
          const chart::IndicatorInfo& indicator = *chart::findIndicator(key);
          // A typed 0 resolves to between 1 and 50 for letters that ask for periods and to -1 for
          // the others, so the sign answers the question.
          const bool asksPeriods = referencePeriods(key, 0, defaults) > 0;
          const std::vector<double> periodCases = asksPeriods ? typedPeriods : std::vector<double>{0};
          const std::vector<float> percentCases = key == 'C' ? typedPercents : std::vector<float>{0};
          for (double typed : periodCases) {
            for (float percent : percentCases) {
              for (std::int16_t zoom = 1; zoom <= 3; ++zoom) {
                SCOPED_TRACE(std::string(data.name) + " end " + std::to_string(end) + " key " + key +
                             " periods " + std::to_string(typed) + " percent " + std::to_string(percent) +
                             " zoom " + std::to_string(zoom) + " price average " +
                             std::to_string(defaults.priceAverage));
                // A fresh menu for each case, because periods and percentage survive from one pick
                // to the next and would leak between cases.
                chart::MenuState menu;
                chart::applyZoom(menu, zoom);
                // Has to precede the pick: a letter without periods keeps the smoothing set at the
                // prompt, which the reference takes as 0.4.
                chart::beginKeyPrompt(menu);
                chart::pickIndicator(menu, indicator, settings, {typed, percent});
                // The flow starts at zero on both sides, as it carries over from chart to chart.
                chart::RunState run;
                const chart::ComputedChart mine =
                    chart::computeChart(bars, settings, chart::chartParameters(menu), run);

                ReferenceInput in;
                in.key = key;
                in.periods = asksPeriods ? referencePeriods(key, typed, defaults) : 1;
                in.smoothing = asksPeriods ? 2.0f / static_cast<float>(in.periods + 1) : 0.4f;
                in.envelopePercent = percent == 0 ? defaults.envelopeFraction : percent;
                in.zoomMode = zoom;
                in.priceAverage = static_cast<int>(std::nearbyint(defaults.priceAverage));
                in.shortDtoAverage = static_cast<int>(std::nearbyint(defaults.shortDtoAverage));
                float flow = 0;
                const ReferenceChart ref = referenceChart(refBars, in, flow);
                ASSERT_TRUE(matchesReference(mine, ref));
                // For letters other than W the reference leaves the flow at 0, so this also checks
                // that they do not touch it.
                ASSERT_TRUE(sameBits(run.modifiedObvFlow, flow));
                ++charts;
              }
            }
          }
        }
      }
    }
  }
  // Guards against a loop or list that shrinks and lets the test pass on few charts.
  EXPECT_GT(charts, 1000);
}

}  // namespace
}  // namespace zo::test
