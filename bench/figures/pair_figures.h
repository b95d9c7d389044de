#pragma once
// Figures as ratios: the project's work and its baseline run as pairs, one after the other
// (the order swapped every pair so that a drift of the machine weighs on both), and the
// report gives min / median / max of each side and of the ratio within each pair.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "command_run.h"

namespace zo::bench {

struct Figure {
  std::string name{};
  std::string projectText{};   // what the project runs
  std::string baselineText{};  // the plain way to do the same work
  double goal = 0;             // the ratio the median must not exceed; 0: shown only
  std::function<Sample()> project{};
  std::function<Sample()> baseline{};
  // Instead of the two above: one run that measures both sides itself (project, baseline).
  std::function<std::pair<Sample, Sample>()> both{};
  std::string program{};  // the suite's program measured, for the peak-memory table; may be empty
};

struct Spread {
  double min = 0, median = 0, max = 0;
};
Spread spreadOf(std::vector<double> values);

struct FigureResult {
  Spread project, baseline, ratio;
  long peakKb = 0;      // of the project side
  bool failed = false;  // a run ended with an unexpected status
  std::string failure;
};

FigureResult measure(const Figure& figure, int pairs);

// Prints one figure's line (and its commands) as soon as it is measured.
void printHeader();
void printFigure(const Figure& figure, const FigureResult& result);

}  // namespace zo::bench
