/*
 * Runs the marker probe once as a child process, reads the text file it leaves into a map of
 * spreads keyed by figure name, and prints the chosen figures way by way beside their goals. The
 * probe measures and this code only judges: a median over its goal prints MISSED but does not
 * change the return value, which turns false only when the probe fails.
 */
#include "marker_figures.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "command_run.h"
#include "pair_figures.h"

namespace zo::bench {
namespace {

struct Way {
  // Completes keys such as "move-ms-braille", so it must match the name the probe writes for the
  // same way.
  const char* name;
  double moveGoalMs;   // a marker move's CPU time
  double chartGoalMs;  // a chart from the key; 0: shown only
};
constexpr Way kWays[] = {
    {"braille", 2, 10}, {"blocks", 2, 10}, {"blocks-16", 2, 10}, {"sixel", 1, 10}, {"kitty", 1, 0}};

// A goal as the other figures show theirs: "<= 2 ms met".
std::string goalText(double goal, double median, const char* unit) {
  // A median equal to its goal counts as met. With an empty unit the extra space goes too: 0.25
  // gives "<= 0.25 met".
  if (goal <= 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "<= %g%s%s %s", goal, *unit != 0 ? " " : "", unit,
                median <= goal ? "met" : "MISSED");
  return text;
}

// `format` must take exactly three doubles, in the order min, median, max.
void printLine(const std::string& name, const Spread& s, const char* format, const std::string& goal) {
  char values[96];
  std::snprintf(values, sizeof values, format, s.min, s.median, s.max);
  std::printf("%-44s %-47s %s\n", name.c_str(), values, goal.c_str());
}

}  // namespace

bool markerFigures(const std::filesystem::path& probe, const std::filesystem::path& dir, bool smoke,
                   const std::string& only) {
  const auto wanted = [&](const std::string& name) {
    return only.empty() || name.find(only) != std::string::npos;
  };
  bool any = false;
  for (const Way& way : kWays) {
    any = any || wanted(std::string("marker move, ") + way.name) ||
          wanted(std::string("chart from the key, ") + way.name);
  }
  // A filter that matches nothing here is no failure, and the probe run is spared.
  if (!any) return true;

  const std::filesystem::path out = dir / "marker.figures";
  // Odd counts make each median a measured value, not the mean of two.
  const std::string moves = smoke ? "5" : "201", charts = smoke ? "3" : "21";
  const Command command{{probe.string(), "--moves", moves, "--charts", charts, out.string()}};
  const Sample sample = runCommand(command);
  std::map<std::string, Spread> figures;
  std::ifstream in(out);
  for (std::string key; in >> key;) {
    Spread s;
    in >> s.min >> s.median >> s.max;
    figures[key] = s;
  }
  std::printf(
      "\nthe chart on a terminal of 80x25 cells of 10x20 pixels, 24-bit colour (blocks-16: 16 colours), in\n"
      "CPU time on one core\n"
      "(%s: %s marker moves, each the key's work and the bytes of what changed;\n"
      "%s charts from the indicator key, each computation, drawing and the bytes of the picture)\n",
      probe.filename().c_str(), moves.c_str(), charts.c_str());
  if (sample.status != 0 || figures.empty()) {
    std::printf("%-44s FAILED: exit status %d\n", "marker probe", sample.status);
    return false;
  }
  std::printf("%-44s %-47s %s\n", "figure", "min / median / max", "goal");
  for (const Way& way : kWays) {
    const std::string w = way.name;
    const std::string move = "marker move, " + w;
    if (wanted(move)) {
      const Spread ms = figures["move-ms-" + w];
      const Spread bytes = figures["move-bytes-" + w];
      // The probe writes this one size as min, median and max alike, so any of the three would do.
      const double whole = figures["whole-bytes-" + w].median;
      printLine(move + ", CPU", ms, "%.3f / %.3f / %.3f ms", goalText(way.moveGoalMs, ms.median, "ms"));
      // Bytes of a move as a part of the whole picture: 5,000 of 40,000 gives 0.125, within the
      // 0.25 goal.
      const Spread share{bytes.min / whole, bytes.median / whole, bytes.max / whole};
      char name[96];
      std::snprintf(name, sizeof name, "%s, bytes / the whole %.0f", move.c_str(), whole);
      printLine(name, share, "%.3f / %.3f / %.3f", goalText(0.25, share.median, ""));
    }
    const std::string chart = "chart from the key, " + w;
    if (wanted(chart)) {
      printLine(chart + ", CPU", figures["chart-ms-" + w], "%.3f / %.3f / %.3f ms",
                goalText(way.chartGoalMs, figures["chart-ms-" + w].median, "ms"));
      // Shown under the chart's filter name and held to the same goal, though each run here
      // includes setting up a new output.
      printLine("  the first chart of a run, " + w, figures["first-chart-ms-" + w], "%.3f / %.3f / %.3f ms",
                goalText(way.chartGoalMs, figures["first-chart-ms-" + w].median, "ms"));
    }
  }
  std::fflush(stdout);
  return true;
}

}  // namespace zo::bench
