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

#include "chart_page.h"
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
using bench::chartPage;
using platform::GraphicsCanvas;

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

// The baseline: every pixel of the page read once, row by row as the canvas stores them.
void readAllPixels(benchmark::State& state) {
  const GraphicsCanvas& canvas = chartPage();
  for (auto _ : state) {
    unsigned sum = 0;
    for (const std::uint8_t pixel : canvas.pixels()) sum += pixel;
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
