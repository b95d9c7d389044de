// The chart on a terminal, without the terminal: marker moves and whole charts as the terminal
// backend turns them into bytes, timed in CPU seconds on one core:
//   zo_marker_probe [--moves N] [--charts N] [--only WAY] [--cells COLUMNSxROWS] OUT
// For each way of showing the canvas (braille and block symbols, sixel, kitty) it moves the
// marker N times (erase, move, marker line, readout, then the bytes of the changed picture) and
// draws N whole charts from the indicator key (computation, drawing, the bytes of the whole
// picture), after other charts and as the first of a run. OUT gets one line a figure:
// NAME MIN MEDIAN MAX (milliseconds or bytes).

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sample_bars.h"
#include "term/canvas_output.h"
#include "term/frame_renderer.h"
#include "zo/chart/chart_screen.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/protocol_choice.h"
#include "zo/platform/symbol_encoder.h"

namespace {

using namespace zo;
namespace term = platform::term;

constexpr std::int64_t kEnd = bench::kSampleEnd;

double cpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A chart (indicator B, the general family, unless told) from the key on: menu state, computation, the
// drawing with its marker line and readout.
struct Chart {
  chart::MenuState menu;
  chart::ChartSettings settings;
  chart::RunState run;
  chart::ComputedChart computed;
  chart::DrawnChart drawn;
  chart::MarkerState marker;
  platform::GraphicsCanvas canvas;

  chart::ReadoutSource source() const {
    return {bench::sampleBars(), computed, chart::firstRecordOf(kEnd), settings.oexDowFactor};
  }
  void draw(char indicator = 'B') {
    menu = {};
    chart::applyZoom(menu, 1);
    chart::beginKeyPrompt(menu);
    chart::pickIndicator(menu, *chart::findIndicator(indicator), settings, {});
    computed = chart::computeChart(bench::sampleBars(), settings, chart::chartParameters(menu), run);
    drawn = chart::drawChartScreen(canvas, marker, menu.chartsSinceZoom, computed,
                                   chart::chartViewFrom(menu, settings, "OEX"), source());
  }
};

struct Way {
  const char* name;
  platform::GraphicsProtocol protocol;
  platform::SymbolStyle symbols;
  term::ColorMode colors = term::ColorMode::TrueColor;
};
const Way kWays[] = {{"braille", platform::GraphicsProtocol::Symbols, platform::SymbolStyle::Braille},
                     {"blocks", platform::GraphicsProtocol::Symbols, platform::SymbolStyle::Blocks},
                     // A terminal of 16 colours.
                     {"blocks-16", platform::GraphicsProtocol::Symbols, platform::SymbolStyle::Blocks,
                      term::ColorMode::Ansi16},
                     {"sixel", platform::GraphicsProtocol::Sixel, platform::SymbolStyle::Braille},
                     {"kitty", platform::GraphicsProtocol::Kitty, platform::SymbolStyle::Braille}};

// An 80 x 25 terminal of 10 x 20 pixel cells unless told (the picture scaled into its pixels).
term::TerminalGeometry geometry{80, 25, {800, 500}, {}};

struct Spread {
  double min, median, max;
};
Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return {values.front(), n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2,
          values.back()};
}

void put(FILE* out, const std::string& name, const Spread& spread) {
  std::fprintf(out, "%s %.6f %.6f %.6f\n", name.c_str(), spread.min, spread.median, spread.max);
}

void probeWay(FILE* out, const Way& way, int moves, int charts) {
  Chart chart;
  chart.draw();
  term::FrameRenderer text(way.colors);
  std::unique_ptr<term::CanvasOutput> output =
      term::makeCanvasOutput(way.protocol, way.colors, geometry, way.symbols);
  // The backend shows its own copy of the canvas.
  std::optional<platform::GraphicsCanvas> shown = chart.canvas;
  const double wholeBytes = static_cast<double>(output->show(*shown, text).size());

  std::vector<double> moveMs, moveBytes;
  // Left across part of the chart and back, as a user holds an arrow key.
  for (int move = 0; move < moves; ++move) {
    const platform::KeyCode key = (move / 40) % 2 == 0 ? platform::key::Left : platform::key::Right;
    const double start = cpuSeconds();
    chart::handleChartKey(chart.canvas, chart.marker, key, chart.drawn, chart.source());
    shown = chart.canvas;
    const std::string bytes = output->show(*shown, text);
    moveMs.push_back((cpuSeconds() - start) * 1e3);
    moveBytes.push_back(static_cast<double>(bytes.size()));
  }
  const std::string name = way.name;
  put(out, "move-ms-" + name, spreadOf(moveMs));
  put(out, "move-bytes-" + name, spreadOf(moveBytes));
  put(out, "whole-bytes-" + name, {wholeBytes, wholeBytes, wholeBytes});

  // Charts of two indicators by turns (C, the envelope family, and B), each sent whole, as after
  // the menu.
  std::vector<double> chartMs;
  for (int i = 0; i < charts; ++i) {
    output->forget();
    const double start = cpuSeconds();
    chart.draw(i % 2 == 0 ? 'C' : 'B');
    shown = chart.canvas;
    const std::string bytes = output->show(*shown, text);
    chartMs.push_back((cpuSeconds() - start) * 1e3);
    if (bytes.empty()) throw std::runtime_error("no picture for a whole chart");
  }
  put(out, "chart-ms-" + name, spreadOf(chartMs));

  // The first chart of a run: the output (and its encoder) new, nothing shown before.
  std::vector<double> firstMs;
  for (int i = 0; i < charts; ++i) {
    const double start = cpuSeconds();
    std::unique_ptr<term::CanvasOutput> fresh =
        term::makeCanvasOutput(way.protocol, way.colors, geometry, way.symbols);
    chart.draw(i % 2 == 0 ? 'C' : 'B');
    shown = chart.canvas;
    const std::string bytes = fresh->show(*shown, text);
    firstMs.push_back((cpuSeconds() - start) * 1e3);
    if (bytes.empty()) throw std::runtime_error("no picture for a first chart");
  }
  put(out, "first-chart-ms-" + name, spreadOf(firstMs));
}

// Every thread of the probe on the CPU it started on: the figures are CPU time on one core.
void stayOnOneCore() {
  const int cpu = ::sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<unsigned>(cpu), &set);
  ::sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

int main(int argc, char** argv) {
  int moves = 120, charts = 21;
  const char* outPath = nullptr;
  std::string_view only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--moves" && i + 1 < argc) {
      moves = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--charts" && i + 1 < argc) {
      charts = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--cells" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &geometry.columns, &geometry.rows) != 2) return 2;
      geometry.pixels = {geometry.columns * 10, geometry.rows * 20};
    } else {
      outPath = argv[i];
    }
  }
  if (outPath == nullptr) {
    std::fprintf(stderr, "usage: %s [--moves N] [--charts N] [--only WAY] [--cells COLUMNSxROWS] OUT\n",
                 argv[0]);
    return 2;
  }
  stayOnOneCore();
  FILE* out = std::fopen(outPath, "w");
  if (out == nullptr) return 1;
  try {
    for (const Way& way : kWays) {
      if (only.empty() || only == way.name) probeWay(out, way, moves, charts);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zo_marker_probe: %s\n", error.what());
    std::fclose(out);
    return 1;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
