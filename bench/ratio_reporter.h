#pragma once
// What every benchmark of the suite reports: the usual console table, then figures as ratios
// against a baseline measured in the same run. The baseline runs first and once more at the
// end; its time is the mean of both, so a drift of the machine during the run (file cache,
// clock) weighs on both sides alike.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the ratios once every benchmark has run; called only when the baseline has a time.
  virtual void printRatios(double baseline) const = 0;

  // Real time per iteration of the benchmark `name`, if it ran.
  std::optional<double> time(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end()) return std::nullopt;
    return found->second;
  }

  // The mean time of the baseline `name` and of its second run, `name + " again"`.
  std::optional<double> baseline(const std::string& name) const {
    const std::optional<double> first = time(name);
    const std::optional<double> again = time(name + " again");
    if (!first || !again || *first + *again <= 0) return std::nullopt;
    return (*first + *again) / 2;
  }

 private:
  std::map<std::string, double> times_;
};

// The body of a benchmark's main: the benchmarks registered beforehand run with `reporter`,
// then its ratios to the baseline `baselineName` follow the table.
inline int runWithRatios(int argc, char** argv, RatioReporter& reporter, const std::string& baselineName) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const std::optional<double> base = reporter.baseline(baselineName)) reporter.printRatios(*base);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zo::bench
