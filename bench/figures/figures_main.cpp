// bench/run's driver: every figure of the suite as the project's time, a baseline measured in
// the same run, and their ratio over repeated pairs; then the peak memory of every program.
//   zo_figures --bin DIR [--pairs N] [--records N] [--smoke] [--only TEXT]

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bench_data.h"
#include "command_run.h"
#include "marker_figures.h"
#include "pair_figures.h"
#include "terminal_figures.h"

namespace zo::bench {
namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path bin;
  int pairs = 11;
  std::int64_t records = 1'000'000;
  std::int64_t csvRows = 36'525;
  bool smoke = false;
  std::string only;
};

// Everything the figures share: the options, the run's directory, the peak memory seen.
struct Run {
  Options options;
  fs::path dir;
  std::map<std::string, long> peakKb;
  std::map<std::string, std::string> peakHow;
  int failures = 0;

  // A program of the suite from --bin; a probe of these figures from beside the driver.
  fs::path bin(const std::string& program) const {
    if (program.rfind("zo_", 0) == 0) return fs::read_symlink("/proc/self/exe").parent_path() / program;
    return options.bin / program;
  }
  void notePeak(const std::string& program, const std::string& how, long kb) {
    if (kb > peakKb[program]) {
      peakKb[program] = kb;
      peakHow[program] = how;
    }
  }
};

// The two numbers a probe leaves in its times file.
std::pair<double, double> readTimes(const fs::path& path) {
  std::ifstream in(path);
  double first = -1, second = -1;
  in >> first >> second;
  if (!in || first < 0 || second < 0) throw std::runtime_error("no times in " + path.string());
  return {first, second};
}

Sample secondsOnly(double seconds) {
  Sample sample;
  sample.seconds = seconds;
  return sample;
}

void runFigure(Run& run, const Figure& figure) {
  if (!run.options.only.empty() && figure.name.find(run.options.only) == std::string::npos) return;
  FigureResult result;
  try {
    result = measure(figure, run.options.pairs);
  } catch (const std::exception& error) {
    result.failed = true;
    result.failure = error.what();
  }
  if (result.failed) ++run.failures;
  if (!figure.program.empty()) run.notePeak(figure.program, figure.name, result.peakKb);
  printFigure(figure, result);
}

void dateSearchFigures(Run& run) {
  const fs::path file = run.dir / "big" / "BRX.NDX";
  const fs::path times = run.dir / "search.times";
  const std::string last = std::to_string(run.options.records);
  Command search{{run.bin("zo_date_search_probe").string(), file.string(), last}};
  Command cat{{"cat", file.string()}};
  runFigure(run, {"end-date search, " + last + " records",
                  describe(search) + " (the last date: every record)",
                  describe(cat),
                  2.0,
                  [=] { return runCommand(search); },
                  [=] { return runCommand(cat); },
                  {},
                  ""});
  Command timed = search;
  timed.argv.push_back(times.string());
  runFigure(run, {"  end-date search alone, in one process",
                  "the search inside " + describe(search),
                  "128 KiB preads over the file in the same process",
                  0,
                  {},
                  {},
                  [=] {
                    const Sample sample = runCommand(timed);
                    const auto [searchSeconds, plainSeconds] = readTimes(times);
                    Sample ours = secondsOnly(searchSeconds), theirs = secondsOnly(plainSeconds);
                    ours.status = sample.status;
                    return std::pair{ours, theirs};
                  },
                  ""});
}

// The bytes of a program's first screen on the terminal, taken once the output is quiet.
std::string firstScreenOf(const Command& command) {
  TerminalPlan plan;
  plan.quiet = std::chrono::milliseconds(500);
  const TerminalRun first = runOnTerminal(command, plan);
  const TerminalRun second = runOnTerminal(command, plan);
  if (first.output.empty()) throw std::runtime_error("no screen from " + describe(command));
  return first.output.size() <= second.output.size() ? first.output : second.output;
}

void firstScreenFigures(Run& run) {
  for (const char* program : {"vadoz", "plotrix", "guidem", "guidex", "keyin", "lister", "amendr", "pruner",
                              "setvals", "taskruna"}) {
    if (!fs::exists(run.bin(program))) continue;
    const std::string name = std::string("first screen: ") + program;
    if (!run.options.only.empty() && name.find(run.options.only) == std::string::npos) continue;
    Command command{{run.bin(program).string()}, run.dir / "demo"};
    // GUIDEM shows the topic the main menu hands over; without one it has nothing to show.
    if (std::string_view(program) == "guidem") command.argv.push_back("1");
    command.env = terminalEnv();
    const fs::path screenFile = run.dir / (std::string(program) + ".screen");
    std::string screen;
    try {
      screen = firstScreenOf(command);
    } catch (const std::exception& error) {
      std::printf("%-44s FAILED: %s\n", name.c_str(), error.what());
      ++run.failures;
      continue;
    }
    // TASKRUNA's first screen is its title with the batch file's own output below it: the
    // plainest way to the same screen is cat of the title's bytes, then the shell running the
    // same batch file in the same directory.
    const std::string batchOutput = "This is TASKRUNACH.BAT";
    const std::size_t batchStart = screen.find(batchOutput);
    const bool runsBatchFile = std::string_view(program) == "taskruna";
    if (runsBatchFile && batchStart == std::string::npos) {
      std::printf("%-44s FAILED: no batch file output on its first screen\n", name.c_str());
      ++run.failures;
      continue;
    }
    std::ofstream(screenFile, std::ios::binary) << (runsBatchFile ? screen.substr(0, batchStart) : screen);
    const std::string writer = run.bin("zo_static_write").string();
    Command cat{{writer, screenFile.string()}};
    if (runsBatchFile) {
      cat = {{"/bin/sh", "-c", "\"$0\" \"$1\" && exec /bin/sh ./TASKRUNACH.BAT", writer, screenFile.string()},
             run.dir / "demo"};
    }
    cat.env = terminalEnv();
    TerminalPlan plan;
    plan.untilBytes = screen.size();
    const auto onTerminal = [plan](const Command& c) {
      TerminalRun result = runOnTerminal(c, plan);
      result.sample.status = result.reached ? 0 : 1;
      return result.sample;
    };
    runFigure(run, {name,
                    program + std::string(" on a terminal, up to the last byte of its first screen (") +
                        std::to_string(screen.size()) + " bytes)",
                    runsBatchFile ? "zo_static_write of its title's bytes, then /bin/sh running the same batch file"
                                  : "zo_static_write (static: one write of those bytes) on the same terminal",
                    1.5,
                    [=] { return onTerminal(command); },
                    [=] { return onTerminal(cat); },
                    {},
                    program});
  }
}

void printFigures(Run& run) {
  struct Kind {
    const char* letter;
    const char* name;
  };
  for (const Kind kind : {Kind{"E", "dot-matrix"}, Kind{"L", "laser"}}) {
    const fs::path out = run.dir / (std::string(kind.letter) + ".prn");
    const fs::path times = run.dir / (std::string(kind.letter) + ".times");
    Command probe{{run.bin("zo_print_dump_probe").string(), kind.letter, out.string(), times.string()}};
    probe.env = terminalEnv();
    // One probe run on a terminal: the dump's own seconds, the plain write's, the whole run.
    const auto dump = [=] {
      TerminalPlan plan;
      plan.quiet = std::chrono::milliseconds(5000);  // the probe ends by itself
      TerminalRun result = runOnTerminal(probe, plan);
      const auto [dumpSeconds, writeSeconds] = readTimes(times);
      Sample ours = secondsOnly(dumpSeconds);
      ours.status = result.sample.status;
      ours.peakKb = result.sample.peakKb;
      return std::pair{ours, secondsOnly(writeSeconds)};
    };
    runFigure(run, {std::string("print dump to a file, ") + kind.name,
                    std::string("Alt+P's dump (") + kind.letter +
                        ") inside a program of the suite on a terminal, from the ready check to the close",
                    "one write() of the same bytes to a file in the same process",
                    2.0,
                    {},
                    {},
                    dump,
                    ""});
  }
}

void importFigure(Run& run) {
  const fs::path csv = run.dir / "import.csv";
  const fs::path file = run.dir / "imported" / "BRX.NDX";
  Command import{{run.bin("brx").string(), "import", csv.string(), file.string()}};
  Command cat{{"cat", csv.string()}};
  runFigure(run, {"brx import, " + std::to_string(run.options.csvRows) + " rows",
                  describe(import) + " (a new daily file)",
                  describe(cat),
                  3.0,
                  [=] {
                    fs::remove(file);
                    return runCommand(import);
                  },
                  [=] { return runCommand(cat); },
                  {},
                  "brx"});
  // brx flushes the new file and its directory to the disk before it counts as replaced.
  Command durable{{"dd", "if=" + csv.string(), "of=" + (run.dir / "copy.csv").string(), "bs=1M", "conv=fsync",
                   "status=none"}};
  runFigure(run, {"  brx import, against a copy flushed to the disk",
                  "brx import as above",
                  describe(durable),
                  0,
                  [=] {
                    fs::remove(file);
                    return runCommand(import);
                  },
                  [=] { return runCommand(durable); },
                  {},
                  ""});
}

// The breadth of a universe of stock price files against reading the files once: both on two
// cores (the smallest machine the suite is for), the count parsing on both at once.
void breadthFigure(Run& run) {
  const bool smoke = run.options.smoke;
  const int stocks = smoke ? 30 : 3000, days = smoke ? 500 : 10000;
  const fs::path folder = run.dir / "prices", index = run.dir / "index.csv";
  const std::uint64_t bytes = writePriceFolder(folder, index, stocks, days);
  std::vector<std::string> pin;
  if (::access("/usr/bin/taskset", X_OK) == 0) pin = {"/usr/bin/taskset", "-c", "0,1"};
  const auto pinned = [&pin](std::vector<std::string> argv) {
    argv.insert(argv.begin(), pin.begin(), pin.end());
    return Command{argv};
  };
  const Command breadth = pinned({run.bin("brx").string(), "breadth", folder.string(), "--index", index.string(),
                                  "--csv", (run.dir / "breadth.csv").string(), "--report",
                                  (run.dir / "breadth.report").string()});
  const Command cat = pinned({"sh", "-c", "cat \"$0\"/* > /dev/null", folder.string()});
  runFigure(run, {"brx breadth, " + std::to_string(stocks) + " stocks x " + std::to_string(days) + " days (" +
                      std::to_string(bytes >> 20) + " MB)",
                  describe(breadth),
                  std::string(pin.empty() ? "" : "taskset -c 0,1 ") + "sh -c 'cat prices/* > /dev/null'", 3.0,
                  [=] { return runCommand(breadth); },
                  [=] { return runCommand(cat); }, {}, ""});
  // Its own memory goal (a few counters a trading day, one file a core), not the programs'.
  const Sample sample = runCommand(breadth);
  std::printf("    peak memory of brx breadth: %.2f MB (goal <= 64 MB) %s\n", static_cast<double>(sample.peakKb) / 1024,
              sample.peakKb <= 64 * 1024 ? "met" : "MISSED");
  if (sample.peakKb > 64 * 1024) ++run.failures;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// A program run headless from a key script that ends at its last prompt (exit status 40,
// the end of the script, counts as done).
Sample scripted(const Command& command) {
  Sample sample = runCommand(command);
  if (sample.status == 40) sample.status = 0;
  return sample;
}

Command headless(const fs::path& program, const fs::path& dir, const fs::path& keys) {
  Command command{{program.string()}, dir};
  command.env = {{"ZO201_DISPLAY", "headless"},
                 {"ZO201_KEYS", keys.string()},
                 {"ZO201_TRACE", std::nullopt},
                 {"ZO201_KEYS_POS", std::nullopt},
                 {"ZO201_CLOCK", std::nullopt}};
  return command;
}

// Flushes a file the harness wrote (if it exists), so that no writeback of it is still going on.
void settleOnDisk(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// PRUNER deleting the first record of the big file (every other record moves), against cp of
// the file over its own earlier copy: both replace a file of that size. Each PRUNER run starts
// from a fresh copy, made outside the time. Before each run the file it replaces is flushed to
// the disk, as a user's file has long been, so that neither side waits on writeback the
// harness itself left.
void prunerFigure(Run& run) {
  if (!fs::exists(run.bin("pruner"))) return;
  const fs::path master = run.dir / "big" / "BRX.NDX";
  const fs::path dir = run.dir / "prune";
  fs::create_directories(dir);
  const fs::path keys = run.dir / "prune.keys";
  std::ofstream(keys) << "<Space>1<Enter><Space><Idle>\n";
  const Command pruner = headless(run.bin("pruner"), dir, keys);
  const fs::path copy = run.dir / "copy.NDX";
  const auto prunerRun = [=] {
    fs::copy_file(master, dir / "BRX.NDX", fs::copy_options::overwrite_existing);
    settleOnDisk(dir / "BRX.NDX");
    return scripted(pruner);
  };
  const auto baselineRun = [=](const Command& baseline) {
    return [=] {
      settleOnDisk(copy);
      return runCommand(baseline);
    };
  };
  Command cp{{"cp", master.string(), copy.string()}};
  runFigure(run, {"PRUNER, " + std::to_string(run.options.records) + " records",
                  "pruner deleting record 1 (headless, to its last prompt)",
                  describe(cp),
                  1.3,
                  prunerRun,
                  baselineRun(cp),
                  {},
                  "pruner"});
  // PRUNER flushes the new file to the disk before it renames it over the old one; cp does not.
  Command durable{
      {"dd", "if=" + master.string(), "of=" + copy.string(), "bs=1M", "conv=fsync", "status=none"}};
  runFigure(run, {"  PRUNER, against a copy flushed to the disk",
                  "pruner as above",
                  describe(durable),
                  0,
                  prunerRun,
                  baselineRun(durable),
                  {},
                  ""});
}

// LISTER listing records 1 to 100,000 to the printer, which leads to a file, against cat of
// the same text to a file.
void listerFigure(Run& run) {
  if (!fs::exists(run.bin("lister"))) return;
  const std::int64_t last = std::min<std::int64_t>(100'000, run.options.records);
  const fs::path dir = run.dir / "big";
  const fs::path printed = run.dir / "listing.prn";
  const fs::path copy = run.dir / "listing.copy";
  const fs::path keys = run.dir / "list.keys";
  std::ofstream(keys) << "<F4>1," << last << "<Enter>\n";
  std::ofstream(dir / "MEM1", std::ios::binary) << "1300,0,\"\",\"\",\"E\",\"1\"\r\n";  // printer on LPT1
  Command lister = headless(run.bin("lister"), dir, keys);
  lister.env["ZO201_LPT1"] = printed.string();
  Command cat{{"cat", copy.string()}};
  cat.stdoutPath = (run.dir / "listing.cat").string();
  runFigure(run, {"LISTER, " + std::to_string(last) + " records to a file",
                  "lister F4 1," + std::to_string(last) + " (headless, the printer a file, to its end menu)",
                  describe(cat) + " (the same text)",
                  2.0,
                  [=] {
                    std::ofstream(printed, std::ios::trunc).close();  // the printer port appends
                    return scripted(lister);
                  },
                  [=] {
                    if (!fs::exists(copy)) fs::copy_file(printed, copy);
                    return runCommand(cat);
                  },
                  {},
                  "lister"});
}

// The same listing with LISTER on a terminal (its keyboard looks are then the terminal's),
// timed from the keys to the end menu, against the same cat.
void listerOnTerminalFigure(Run& run) {
  if (!fs::exists(run.bin("lister"))) return;
  const std::int64_t last = std::min<std::int64_t>(100'000, run.options.records);
  const fs::path printed = run.dir / "listing.prn";
  const fs::path copy = run.dir / "listing.copy";
  Command lister{{run.bin("lister").string()}, run.dir / "big"};
  lister.env = terminalEnv();
  lister.env["ZO201_LPT1"] = printed.string();
  TerminalPlan plan;
  plan.timedKeys = "\x1bOS1," + std::to_string(last) + "\r";  // F4, the range, Enter
  plan.quiet = std::chrono::milliseconds(3000);               // the listing itself shows nothing
  Command cat{{"cat", copy.string()}};
  cat.stdoutPath = (run.dir / "listing.cat").string();
  runFigure(run, {"LISTER on a terminal, " + std::to_string(last) + " records to a file",
                  "lister F4 1," + std::to_string(last) + " on a terminal, from the keys to the end menu",
                  describe(cat) + " (the same text)",
                  2.0,
                  [=] {
                    std::ofstream(printed, std::ios::trunc).close();
                    TerminalRun result = runOnTerminal(lister, plan);
                    // Done only with the whole listing printed, as in the headless run.
                    const bool whole = !fs::exists(copy) || fs::file_size(printed) == fs::file_size(copy);
                    result.sample.status = result.reached && whole ? 0 : 1;
                    return result.sample;
                  },
                  [=] {
                    if (!fs::exists(copy)) fs::copy_file(printed, copy);
                    return runCommand(cat);
                  },
                  {},
                  "lister"});
}

// One record written by a program into the big file against the same into a file of 1,000
// records: the write must not depend on the file's size. A file an append made longer is cut
// back to its size outside the time.
void writeFigure(Run& run, const std::string& program, const std::string& what, const std::string& script,
                 bool appends) {
  if (!fs::exists(run.bin(program))) return;
  const std::int64_t small = 1000;
  const fs::path bigDir = run.dir / (program + "-big");
  const fs::path smallDir = run.dir / (program + "-small");
  for (const auto& [dir, records] : {std::pair{bigDir, run.options.records}, std::pair{smallDir, small}}) {
    fs::create_directories(dir);
    writeDailyFile(dir / "BRX.NDX", records);
    const fs::path keys = dir / "keys";
    std::string text = script;
    const std::string next = std::to_string(records + 1);
    for (std::size_t at; (at = text.find("NEXT")) != std::string::npos;) text.replace(at, 4, next);
    std::ofstream(keys) << text << "\n";
  }
  const auto runIn = [=](const fs::path& dir, std::int64_t records) {
    if (appends) fs::resize_file(dir / "BRX.NDX", static_cast<std::uintmax_t>(records * 28));
    return scripted(headless(run.bin(program), dir, dir / "keys"));
  };
  const std::int64_t big = run.options.records;
  runFigure(run,
            {program + " write, " + std::to_string(big) + " against " + std::to_string(small) + " records",
             what + " in a file of " + std::to_string(big) + " records",
             "the same in a file of " + std::to_string(small) + " records",
             1.25,
             [=] { return runIn(bigDir, big); },
             [=] { return runIn(smallDir, small); },
             {},
             program});
}

// Peak memory of the chart program showing a chart, in each way of drawing the canvas.
void chartMemory(Run& run) {
  std::printf("\npeak memory of plotrix with a chart and two marker moves:");
  for (const char* graphics : {"symbols", "block symbols", "sixel", "kitty"}) {
    Command plotrix{{run.bin("plotrix").string(), "1"}, run.dir / "demo"};
    plotrix.env = terminalEnv();
    const bool blocks = std::string_view(graphics) == "block symbols";
    plotrix.env["ZO201_GRAPHICS"] = blocks ? "symbols" : graphics;
    // In an xterm (whose default font has no braille) symbols are blocks.
    plotrix.env["XTERM_VERSION"] = blocks ? std::optional<std::string>("XTerm(379)") : std::nullopt;
    TerminalPlan plan;
    plan.keysAfter = {"B", "\x1b[D", "\x1b[D"};  // a chart, two marker moves
    const TerminalRun result = runOnTerminal(plotrix, plan);
    run.notePeak("plotrix", std::string("a chart in ") + graphics, result.sample.peakKb);
    std::printf(" %s %.2f MB%s", graphics, static_cast<double>(result.sample.peakKb) / 1024.0,
                std::string_view(graphics) == "kitty" ? "\n" : ",");
  }
}

void printPeaks(const Run& run) {
  std::printf("\npeak memory (resident set, wait4's ru_maxrss; goal <= 8 MB each):\n");
  for (const auto& [program, kb] : run.peakKb) {
    std::printf("  %-12s %6.2f MB  %s  (at: %s)\n", program.c_str(), static_cast<double>(kb) / 1024.0,
                kb <= 8 * 1024 ? "met" : "MISSED", run.peakHow.at(program).c_str());
  }
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--bin") {
      options.bin = value();
    } else if (arg == "--pairs") {
      options.pairs = std::max(1, std::stoi(value()));
    } else if (arg == "--records") {
      options.records = std::max<std::int64_t>(1, std::stoll(value()));
    } else if (arg == "--only") {
      options.only = value();
    } else if (arg == "--smoke") {
      options.smoke = true;
    } else {
      throw std::runtime_error("unknown argument " + arg);
    }
  }
  if (options.bin.empty()) throw std::runtime_error("--bin DIR is needed");
  if (options.smoke) {
    options.pairs = 1;
    options.records = std::min<std::int64_t>(options.records, 20'000);
    options.csvRows = 1'000;
  }
  options.bin = fs::absolute(options.bin);
  return options;
}

int figures(int argc, char** argv) {
  Run run;
  run.options = parse(argc, argv);
  std::string pattern = (fs::temp_directory_path() / "zo-figures-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  run.dir = pattern;
  fs::create_directories(run.dir / "big");
  fs::create_directories(run.dir / "imported");
  writeDailyFile(run.dir / "big" / "BRX.NDX", run.options.records);
  writeImportCsv(run.dir / "import.csv", run.options.csvRows);
  Command demo{{run.bin("brx").string(), "demo", (run.dir / "demo").string()}};
  if (runCommand(demo).status != 0) throw std::runtime_error("brx demo failed");

  std::printf("%d pairs a figure; times are wall-clock; the ratio is taken within each pair\n\n",
              run.options.pairs);
  printHeader();
  dateSearchFigures(run);
  const FigurePlaces places{run.options.bin, run.bin("zo_figures").parent_path(), run.dir};
  for (const Figure& figure : switchFigures(places)) runFigure(run, figure);
  firstScreenFigures(run);
  for (const Figure& figure : markerMoveFigures(places, run.options.pairs)) runFigure(run, figure);
  for (const Figure& figure : chartKeyFigures(places)) runFigure(run, figure);
  printFigures(run);
  importFigure(run);
  breadthFigure(run);
  prunerFigure(run);
  listerFigure(run);
  listerOnTerminalFigure(run);
  writeFigure(run, "keyin", "keyin F8, a day appended as the next record",
              "<F8>NEXT<Enter>151112,1393,736,329.12,208.24,80.23,396.89<Enter>YW", true);
  writeFigure(run, "amendr", "amendr, record 500 written back", "<Space>500<Enter><Enter>YW", false);
  if (!markerFigures(run.bin("zo_marker_probe"), run.dir, run.options.smoke, run.options.only))
    ++run.failures;
  if (run.options.only.empty()) chartMemory(run);
  printPeaks(run);

  std::error_code ignored;
  fs::remove_all(run.dir, ignored);
  return run.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zo::bench

int main(int argc, char** argv) {
  try {
    return zo::bench::figures(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "zo_figures: " << error.what() << "\n";
    return 2;
  }
}
