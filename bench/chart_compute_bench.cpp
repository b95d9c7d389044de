// One chart's computation (read the 630 records, build the bars, compute an indicator)
// against one plain pread of the same 630 records, measured in the same run; the ratios are printed
// after the usual table.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/shared/daily_file.h"

namespace {

using namespace zo;

constexpr std::int64_t kRecords = 1000;
constexpr std::int64_t kEnd = 900;

// A daily file of plausible days in a fresh temporary directory, removed at exit.
class BenchFile {
 public:
  BenchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::ofstream out(path(), std::ios::binary);
    std::uint32_t state = 12345;
    float oex = 500;
    for (std::int64_t day = 0; day < kRecords; ++day) {
      state = state * 1664525u + 1013904223u;
      const auto r = static_cast<float>(state >> 20);  // 0 ... 4095
      oex = oex + (r - 2047.5f) / 400.0f;
      const DailyRecord record{static_cast<float>(900101 + day),
                               800 + r / 2,
                               1600 - r / 4,
                               3000 + r,
                               1000 + r / 3,
                               1500 - r / 5,
                               oex};
      const RecordBytes bytes = encodeRecord(record);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  ~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path path() const { return dir_ / "BRX.NDX"; }

 private:
  std::filesystem::path dir_;
};

const BenchFile& benchFile() {
  static const BenchFile file;
  return file;
}

chart::ChartParameters parametersFor(const chart::IndicatorInfo& indicator) {
  chart::MenuState menu;
  chart::beginKeyPrompt(menu);
  chart::pickIndicator(menu, indicator, chart::ChartSettings{}, {});
  return chart::chartParameters(menu);
}

// The baseline: the bytes of the window's 630 records in one plain pread, the fastest way
// to have them.
void readRecordsAlone(benchmark::State& state) {
  const std::int64_t first = chart::firstRecordOf(kEnd);
  std::vector<char> bytes(static_cast<std::size_t>((kEnd - first + 1) * kRecordSize));
  for (auto _ : state) {
    const int fd = ::open(benchFile().path().c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got =
        ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>((first - 1) * kRecordSize));
    ::close(fd);
    if (got != static_cast<ssize_t>(bytes.size())) state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(readRecordsAlone)->Name("read 630 records");

// The same records through DailyFile, decoded, as the chart reads them.
void readRecordsThroughDailyFile(benchmark::State& state) {
  const DailyFile file(benchFile().path());
  for (auto _ : state) {
    std::vector<DailyRecord> records = file.readRecords(chart::firstRecordOf(kEnd), kEnd);
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(readRecordsThroughDailyFile)->Name("DailyFile read of 630 records");

// One whole chart: count, read and fold the records, then compute the indicator.
void chartFromFile(benchmark::State& state, char key) {
  const DailyFile file(benchFile().path());
  const chart::IndicatorInfo& indicator = *chart::findIndicator(key);
  const chart::ChartParameters parameters = parametersFor(indicator);
  chart::RunState run;
  for (auto _ : state) {
    const chart::BarWindow bars = chart::loadBars(file, kEnd);
    chart::ComputedChart computed = chart::computeChart(bars, chart::ChartSettings{}, parameters, run);
    benchmark::DoNotOptimize(computed);
  }
}

// The computation alone, on bars already in memory.
void computeOnly(benchmark::State& state, char key) {
  const chart::BarWindow bars = chart::loadBars(DailyFile(benchFile().path()), kEnd);
  const chart::ChartParameters parameters = parametersFor(*chart::findIndicator(key));
  chart::RunState run;
  for (auto _ : state) {
    chart::ComputedChart computed = chart::computeChart(bars, chart::ChartSettings{}, parameters, run);
    benchmark::DoNotOptimize(computed);
  }
}

void registerPerIndicator() {
  for (const chart::IndicatorInfo& indicator : chart::indicatorTable()) {
    const std::string key(1, indicator.key);
    benchmark::RegisterBenchmark(("chart " + key).c_str(), chartFromFile, indicator.key);
    benchmark::RegisterBenchmark(("compute " + key).c_str(), computeOnly, indicator.key);
  }
  // The baseline once more at the end: the ratios use the mean of both, so a drift of the
  // machine during the run (file cache, clock) weighs on both sides alike.
  benchmark::RegisterBenchmark("read 630 records again", readRecordsAlone);
}

// The ratios of each indicator's whole chart and of its computation alone to reading the
// 630 records alone.
class ComputeRatios : public bench::RatioReporter {
 public:
  void printRatios(double base) const override {
    std::printf("\nratio to one plain pread of the 630 records (same run, %.0f ns per read of the window):\n",
                base);
    if (const std::optional<double> daily = time("DailyFile read of 630 records")) {
      std::printf("  DailyFile read and decode of the window: %.3f\n", *daily / base);
    }
    std::printf("  key   whole chart   computation only\n");
    for (const chart::IndicatorInfo& indicator : chart::indicatorTable()) {
      const std::string key(1, indicator.key);
      const std::optional<double> whole = time("chart " + key);
      const std::optional<double> compute = time("compute " + key);
      if (!whole || !compute) continue;
      std::printf("  %s     %8.3f      %8.4f\n", key.c_str(), *whole / base, *compute / base);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  registerPerIndicator();
  ComputeRatios reporter;
  return zo::bench::runWithRatios(argc, argv, reporter, "read 630 records");
}
