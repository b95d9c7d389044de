/*
 * Times two ways of doing the same work and prints how they compare. The measuring loop collects
 * seconds from each pair of runs, and one helper reduces each list to its spread. Printing is
 * separate and works only from the finished result, so a failed figure still gets its row, with
 * the failure in place of the goal.
 */
#include "pair_figures.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace zo::bench {

// Takes its own copy because it sorts. An even count averages the two middle values: 4, 1, 3, 2
// gives min 1, median 2.5, max 4. An empty list gives zeros.
Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

FigureResult measure(const Figure& figure, int pairs) {
  std::vector<double> project, baseline, ratio;
  FigureResult result;
  // One unmeasured pair first: the file cache holds both sides' files from then on.
  if (figure.both) {
    figure.both();
  } else {
    figure.project();
    figure.baseline();
  }
  for (int pair = 0; pair < pairs && !result.failed; ++pair) {
    Sample ours, theirs;
    if (figure.both) {
      std::tie(ours, theirs) = figure.both();
    } else if (pair % 2 == 0) {
      ours = figure.project();
      theirs = figure.baseline();
    } else {
      theirs = figure.baseline();
      ours = figure.project();
    }
    if (ours.status != 0 || theirs.status != 0) {
      result.failed = true;
      result.failure = "exit status " + std::to_string(ours.status) + " (project), " +
                       std::to_string(theirs.status) + " (baseline)";
    }
    project.push_back(ours.seconds);
    baseline.push_back(theirs.seconds);
    // Dividing within the pair matters: project 2, 3, 10 against baseline 1, 3, 5 has a median
    // ratio of 2, though both medians are 3. A zero baseline time adds no ratio.
    if (theirs.seconds > 0) ratio.push_back(ours.seconds / theirs.seconds);
    result.peakKb = std::max(result.peakKb, ours.peakKb);
  }
  result.project = spreadOf(project);
  result.baseline = spreadOf(baseline);
  result.ratio = spreadOf(ratio);
  return result;
}

void printHeader() {
  std::printf("%-44s %-23s %-23s %-20s %s\n", "figure", "project ms", "baseline ms", "ratio", "goal");
  std::printf("%-44s %-23s %-23s %-20s\n", "", "min / median / max", "min / median / max",
              "min / median / max");
}

void printFigure(const Figure& figure, const FigureResult& result) {
  const auto ms = [](const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", s.min * 1e3, s.median * 1e3, s.max * 1e3);
    return std::string(text);
  };
  char ratio[64];
  std::snprintf(ratio, sizeof ratio, "%.2f / %.2f / %.2f", result.ratio.min, result.ratio.median,
                result.ratio.max);
  std::string goal = "-";
  if (result.failed) {
    goal = "FAILED: " + result.failure;
  } else if (figure.goal > 0) {
    // The unrounded median is compared, so 1.504 prints as 1.50 yet misses a goal of 1.5.
    char text[64];
    std::snprintf(text, sizeof text, "<= %.1f %s", figure.goal,
                  result.ratio.median <= figure.goal ? "met" : "MISSED");
    goal = text;
  }
  std::printf("%-44s %-23s %-23s %-20s %s\n", figure.name.c_str(), ms(result.project).c_str(),
              ms(result.baseline).c_str(), ratio, goal.c_str());
  std::printf("    project:  %s\n    baseline: %s\n", figure.projectText.c_str(),
              figure.baselineText.c_str());
  // Without the flush, piped output could sit in the buffer while later figures run.
  std::fflush(stdout);
}

}  // namespace zo::bench
