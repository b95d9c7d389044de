// Each print dump of one chart page against reading the page's 224,000 pixels once, measured
// in the same run: the two encoders alone, and the two dumps as Alt+P runs them (the keyboard
// looked at after every dot byte, each band or row written to a device). The ratios are
// printed after the usual table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ratio_reporter.h"
#include "zo/chart/print/dump_streams.h"
#include "zo/chart/print/print_chart.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace {

using namespace zo;
using platform::GraphicsCanvas;

// A page like a chart: frame, dotted grid, titles, 197 price bars and their average.
const GraphicsCanvas& chartPage() {
  static const GraphicsCanvas canvas = [] {
    GraphicsCanvas c;
    c.rectangle(39, 29, 639, 340, 7);
    for (int y = 60; y < 340; y += 40) {
      for (int x = 40; x < 639; x += 4) c.point(x, y, 8);
    }
    c.text(1, 35, "  4123.5   12.3   -40.5", 15);
    c.text(5, 1, "3 DAY", 14);
    c.text(6, 1, "CHARTS", 14);
    std::uint32_t state = 7;
    int previous = 200;
    for (int x = 40; x < 632; x += 3) {
      state = state * 1664525u + 1013904223u;
      const int close = 100 + static_cast<int>(state >> 24);
      c.line(x, close - 6, x, close + 6, 11);
      c.line(x - 3, previous, x, close, 12);
      previous = close;
    }
    return c;
  }();
  return canvas;
}

// A console that nobody types at and that shows nothing: what is left is the dump's own work.
class QuietBackend : public platform::ConsoleBackend {
 public:
  void present(const platform::Screen&, const GraphicsCanvas*, platform::WaitKind) override {}
  std::optional<platform::KeyCode> nextKey(std::chrono::milliseconds, platform::WaitKind) override {
    return std::nullopt;
  }
  void tone(int, double) override {}
  void beep() override {}
  double now() override { return 0; }
  void sleepFor(double) override {}
  void event(std::string_view, std::string_view) override {}
  void suspend() override {}
  void resume() override {}
  void prepareForSwitch() override {}
  void shutdown() override {}
  std::optional<int> scriptedPrinterStatus(int) override { return platform::kPrinterReadyStatus; }
};

void readAllPixels(benchmark::State& state) {
  const GraphicsCanvas& canvas = chartPage();
  for (auto _ : state) {
    int sum = 0;
    for (int x = 0; x < platform::kCanvasWidth; ++x) {
      for (int y = 0; y < platform::kCanvasHeight; ++y) sum += canvas.pixel(x, y);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void encodePage(benchmark::State& state, const chart::DumpFormat* format) {
  const GraphicsCanvas& canvas = chartPage();
  for (auto _ : state) {
    std::string page = chart::encodePage(*format, canvas);
    benchmark::DoNotOptimize(page);
  }
}

// The whole dump through the machine, to /dev/null.
void dumpPage(benchmark::State& state, const chart::DumpFormat* format) {
  setenv("ZO201_LPT1", "/dev/null", 1);
  platform::TextConsole console(std::make_unique<QuietBackend>());
  GraphicsCanvas screen = chartPage();
  platform::Machine machine{console, screen, 0};
  for (auto _ : state) {
    const chart::PrintOutcome outcome = chart::dumpPage(machine, screen, "1", *format);
    if (outcome != chart::PrintOutcome::Printed) state.SkipWithError("the dump did not print");
  }
}

constexpr const char* kBaseline = "read 224000 pixels";

void registerAll() {
  benchmark::RegisterBenchmark(kBaseline, readAllPixels);
  benchmark::RegisterBenchmark("encode dot-matrix page", encodePage, &chart::kDotMatrixFormat);
  benchmark::RegisterBenchmark("encode laser page", encodePage, &chart::kLaserFormat);
  benchmark::RegisterBenchmark("dump dot-matrix page", dumpPage, &chart::kDotMatrixFormat);
  benchmark::RegisterBenchmark("dump laser page", dumpPage, &chart::kLaserFormat);
  // Once more at the end: the ratios use the mean of both, so a drift during the run weighs on
  // both sides alike.
  benchmark::RegisterBenchmark((std::string(kBaseline) + " again").c_str(), readAllPixels);
}

class PrintRatios : public bench::RatioReporter {
 public:
  void printRatios(double base) const override {
    std::printf("\nratio to reading the 224,000 pixels once (same run, %.0f ns a read of the page):\n", base);
    for (const char* name :
         {"encode dot-matrix page", "encode laser page", "dump dot-matrix page", "dump laser page"}) {
      if (const std::optional<double> spent = time(name)) std::printf("  %-24s %8.2f\n", name, *spent / base);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  PrintRatios reporter;
  return zo::bench::runWithRatios(argc, argv, reporter, kBaseline);
}
