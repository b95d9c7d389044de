// One chart's drawing on the canvas, and one marker move, against two baselines measured in the
// same run: clearing the canvas, and computing the same chart. The ratios are printed after the
// usual table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "ratio_reporter.h"
#include "sample_bars.h"
#include "zo/chart/chart_screen.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"

namespace {

using namespace zo;

constexpr std::int64_t kEnd = bench::kSampleEnd;

// The menu after a pick, with the parameters read from it. The menu is kept because chartViewFrom
// and the count of charts since the zoom are still needed once the parameters are known.
struct Picked {
  chart::MenuState menu;
  chart::ChartParameters parameters;
};

// Takes a fresh menu through zoom, key prompt and pick, and reads the parameters last, since
// chartParameters works from the menu that pickIndicator has changed. The result of findIndicator
// is dereferenced at once, so `key` must be one that it knows.
Picked pick(char key, double periods) {
  Picked picked;
  chart::applyZoom(picked.menu, 1);
  chart::beginKeyPrompt(picked.menu);
  const chart::IndicatorInfo& indicator = *chart::findIndicator(key);
  chart::PickAnswers answers;
  // For an indicator that asks for no periods the answer stays unset and the number passed in is
  // dropped.
  if (indicator.asksPeriods()) answers.periods = periods;
  chart::pickIndicator(picked.menu, indicator, chart::ChartSettings{}, answers);
  picked.parameters = chart::chartParameters(picked.menu);
  return picked;
}

// The canvas is built before the loop, so only the clearing is timed. Handing the pixel pointer to
// DoNotOptimize keeps the compiler from dropping clears whose result nobody reads.
void clearCanvas(benchmark::State& state) {
  platform::GraphicsCanvas canvas;
  for (auto _ : state) {
    canvas.clear(0);
    benchmark::DoNotOptimize(canvas.pixels().data());
  }
}

// The pick happens before the loop and one RunState serves all passes, so the time is that of
// chart::computeChart alone. It becomes the divisor in the drawing/computation column.
void computeChart(benchmark::State& state, char key, double periods) {
  const Picked picked = pick(key, periods);
  chart::RunState run;
  for (auto _ : state) {
    chart::ComputedChart computed =
        chart::computeChart(bench::sampleBars(), chart::ChartSettings{}, picked.parameters, run);
    benchmark::DoNotOptimize(computed);
  }
}

// The whole first screen: drawing, marker line and readout.
void drawChartScreen(benchmark::State& state, char key, double periods) {
  Picked picked = pick(key, periods);
  chart::RunState run;
  const chart::ChartSettings settings;
  // Computed once outside the loop, so that a pass holds drawing work only.
  const chart::ComputedChart computed =
      chart::computeChart(bench::sampleBars(), settings, picked.parameters, run);
  const chart::ChartView view = chart::chartViewFrom(picked.menu, settings, "OEX");
  const chart::ReadoutSource source{bench::sampleBars(), computed, chart::firstRecordOf(kEnd),
                                    settings.oexDowFactor};
  platform::GraphicsCanvas canvas;
  chart::MarkerState marker;
  for (auto _ : state) {
    // Starts from zero in each pass, so no count from the drawing before can reach the next one.
    std::int16_t charts = 0;
    chart::DrawnChart drawn = chart::drawChartScreen(canvas, marker, charts, computed, view, source);
    benchmark::DoNotOptimize(drawn);
  }
}

// One marker move with an anchor set: erase, traces, marker line, three readout rows.
void moveMarker(benchmark::State& state) {
  Picked picked = pick('B', 0);
  chart::RunState run;
  const chart::ChartSettings settings;
  const chart::ComputedChart computed =
      chart::computeChart(bench::sampleBars(), settings, picked.parameters, run);
  const chart::ReadoutSource source{bench::sampleBars(), computed, chart::firstRecordOf(kEnd),
                                    settings.oexDowFactor};
  platform::GraphicsCanvas canvas;
  chart::MarkerState marker;
  const chart::DrawnChart drawn =
      chart::drawChartScreen(canvas, marker, picked.menu.chartsSinceZoom, computed,
                             chart::chartViewFrom(picked.menu, settings, "OEX"), source);
  // The anchor is set before the loop, so its cost stays out of the timing. It has to follow the
  // first drawing, whose result the key handler takes.
  chart::handleChartKey(canvas, marker, 'A', drawn, source);
  bool left = true;
  for (auto _ : state) {
    // Each move is undone by the next, so the marker stays near its starting place however many
    // passes the library chooses to run.
    chart::handleChartKey(canvas, marker, left ? platform::key::Left : platform::key::Right, drawn, source);
    left = !left;
    benchmark::DoNotOptimize(canvas.pixels().data());
  }
}

struct Family {
  char key;
  double periods;
  const char* name;
};
// 'D' stands here twice, with 1 and with 5 periods, so the key alone does not identify a row. Key
// and name together form the benchmark's label, such as "D volume bars", and must stay unique.
constexpr Family kFamilies[] = {{'B', 0, "general"},     {'C', 0, "envelope"},
                                {'H', 0, "with signal"}, {'D', 1, "volume bars"},
                                {'D', 5, "volume line"}, {'V', 20, "up and down vol."}};

void registerAll() {
  benchmark::RegisterBenchmark("clear canvas", clearCanvas);
  for (const Family& family : kFamilies) {
    const std::string name = std::string(1, family.key) + " " + family.name;
    benchmark::RegisterBenchmark(("compute " + name).c_str(), computeChart, family.key, family.periods);
    benchmark::RegisterBenchmark(("draw " + name).c_str(), drawChartScreen, family.key, family.periods);
  }
  benchmark::RegisterBenchmark("marker move", moveMarker);
  // The baseline once more at the end; the ratios use the mean of both runs.
  benchmark::RegisterBenchmark("clear canvas again", clearCanvas);
}

class DrawRatios : public bench::RatioReporter {
 public:
  void printRatios(double base) const override {
    std::printf("\nratios (same run; clearing the 640x350 canvas took %.0f ns):\n", base);
    std::printf("  chart                  drawing/clear   drawing/computation\n");
    for (const Family& family : kFamilies) {
      // Must be put together exactly as in registerAll, because the times are looked up by this
      // text.
      const std::string name = std::string(1, family.key) + " " + family.name;
      const std::optional<double> draw = time("draw " + name);
      const std::optional<double> compute = time("compute " + name);
      // A family without both times is left out, and a computation time of zero cannot serve as
      // divisor. With a clear of 10,000 ns, a drawing of 50,000 and a computation of 25,000, the
      // row shows 5.00 and 2.00.
      if (!draw || !compute || *compute <= 0) continue;
      std::printf("  %-20s   %10.2f      %10.2f\n", name.c_str(), *draw / base, *draw / *compute);
    }
    if (const std::optional<double> move = time("marker move")) {
      std::printf("  %-20s   %10.2f\n", "marker move", *move / base);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  DrawRatios reporter;
  return zo::bench::runWithRatios(argc, argv, reporter, "clear canvas");
}
