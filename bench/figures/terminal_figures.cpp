#include "terminal_figures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "command_run.h"

namespace zo::bench {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A key's work is over once the program has been quiet this long: longer than the display
// thread's frame time, so that a wake-up of that thread after the key counts too.
constexpr milliseconds kKeyQuiet{60};
constexpr milliseconds kScreenQuiet{400};

constexpr char kLeft[] = "\x1b[D";
constexpr char kRight[] = "\x1b[C";

Sample fromCpu(std::int64_t nanoseconds) {
  Sample sample;
  sample.seconds = static_cast<double>(nanoseconds) * 1e-9;
  return sample;
}

// The CPU time a program on a terminal spends on `keys`, up to when it is quiet again, and
// the bytes it wrote for them.
std::pair<std::int64_t, std::string> keyWork(TerminalSession& session, const std::string& keys) {
  const std::size_t before = session.output().size();
  const std::int64_t cpu = session.cpuNanoseconds();
  session.type(keys);
  if (!session.readQuiet(kKeyQuiet) || session.ended()) throw std::runtime_error("the program ended");
  return {session.cpuNanoseconds() - cpu, session.output().substr(before)};
}

struct Way {
  const char* name;
  const char* graphics;  // ZO201_GRAPHICS
  bool xterm;            // blocks: an xterm, whose default font has no braille
};
constexpr Way kWays[] = {{"braille", "symbols", false}, {"blocks", "symbols", true}, {"sixel", "sixel", false}};

// The chart program at its indicator menu in the demo data, showing the current chart.
Command chartProgram(const FigurePlaces& places, const Way& way) {
  Command plotrix{{(places.programs / "plotrix").string(), "1"}, places.dir / "demo"};
  plotrix.env = terminalEnv();
  plotrix.env["ZO201_GRAPHICS"] = way.graphics;
  plotrix.env["XTERM_VERSION"] = way.xterm ? std::optional<std::string>("XTerm(379)") : std::nullopt;
  return plotrix;
}

// A program on a terminal once its first screen is shown (a baseline that shows none: once it
// has had the time to set its terminal up).
std::unique_ptr<TerminalSession> startedAtMenu(const Command& command, bool showsScreen = true) {
  auto session = std::make_unique<TerminalSession>(command);
  if (!session->readQuiet(kScreenQuiet) || session->ended() || (showsScreen && session->output().empty()))
    throw std::runtime_error("no first screen from " + describe(command));
  return session;
}

void writeStrings(const fs::path& path, const std::vector<std::string>& strings) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& s : strings) {
    const auto length = static_cast<std::uint32_t>(s.size());
    char bytes[4];
    std::memcpy(bytes, &length, 4);
    out.write(bytes, 4);
    out << s;
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::map<std::string, std::optional<std::string>> terminalEnv() {
  return {{"ZO201_DISPLAY", std::nullopt},   {"ZO201_KEYS", std::nullopt},  {"ZO201_TRACE", std::nullopt},
          {"ZO201_GRAPHICS", "symbols"},     {"ZO201_COLORS", "24bit"},     {"TERM", "xterm-256color"},
          {"COLORTERM", "truecolor"},        {"ZO201_TERM_CONTINUE", "1"},  {"TMUX", std::nullopt},
          {"KITTY_WINDOW_ID", std::nullopt}, {"TERM_PROGRAM", std::nullopt}, {"XTERM_VERSION", std::nullopt}};
}

std::vector<Figure> switchFigures(const FigurePlaces& places) {
  std::vector<Figure> figures;
  const fs::path demo = places.dir / "demo";
  const fs::path keys = places.dir / "switch.keys";
  std::ofstream(keys) << "<Alt+C><Enter><Esc><Esc>\n";
  Command menu{{(places.programs / "vadoz").string()}, demo};
  menu.env = {{"ZO201_DISPLAY", "headless"},
              {"ZO201_KEYS", keys.string()},
              {"ZO201_TRACE", std::nullopt},
              {"ZO201_KEYS_POS", std::nullopt},
              {"ZO201_CLOCK", std::nullopt}};
  // vadoz, plotrix, vadoz: three programs, two replacements.
  const Command chain{{(places.probes / "zo_static_chain").string(), "2"}};
  figures.push_back({"switch: menu, chart, menu (headless)",
                     "vadoz <Alt+C><Enter>, plotrix <Esc>, vadoz <Esc> (headless, no trace)",
                     describe(chain) + " (static: the same three programs started, two execs)",
                     2.0,
                     [=] { return runCommand(menu); },
                     [=] { return runCommand(chain); },
                     {},
                     "vadoz"});

  // On a terminal: from Alt+C Enter in the menu (N typed with them reaches the chart
  // program's indicator menu) to the last byte of the menu drawn again.
  Command onTerminal{{(places.programs / "vadoz").string()}, demo};
  onTerminal.env = terminalEnv();
  const std::string switchKeys = "\x1b"
                                 "c\rN";
  const fs::path bytes = places.dir / "switch.screen";
  const Command keyChain{{(places.probes / "zo_static_chain").string(), "--key", "2", bytes.string()}};
  TerminalPlan plan;
  plan.timedKeys = switchKeys;
  plan.quiet = kScreenQuiet;
  const auto timed = [plan](const Command& command) {
    TerminalRun run = runOnTerminal(command, plan);
    run.sample.status = run.reached ? 0 : 1;
    return run;
  };
  figures.push_back({"switch: menu, chart, menu (terminal)",
                     "vadoz on a terminal, from Alt+C Enter N to the last byte of the menu again",
                     "zo_static_chain --key 2 (static: a key, two execs, then the same bytes on the terminal)",
                     2.0,
                     [=] {
                       const TerminalRun run = timed(onTerminal);
                       // The bytes written after the keys, for the baseline to write.
                       if (!fs::exists(bytes))
                         std::ofstream(bytes, std::ios::binary) << run.output.substr(run.typedAt);
                       return run.sample;
                     },
                     [=] { return timed(keyChain).sample; },
                     {},
                     "vadoz"});
  return figures;
}

std::vector<Figure> markerMoveFigures(const FigurePlaces& places, int pairs) {
  std::vector<Figure> figures;
  for (const Way& way : kWays) {
    const fs::path strings = places.dir / (std::string("moves-") + way.name);
    const Command plain{{(places.probes / "zo_static_keys").string(), strings.string()}};
    struct State {
      std::unique_ptr<TerminalSession> chart, keys;
      int pair = 0;
    };
    auto state = std::make_shared<State>();
    const Command plotrix = chartProgram(places, way);
    const auto both = [=]() -> std::pair<Sample, Sample> {
      // The marker goes left one bar a move, at most kMoves before it is brought back.
      const int kMoves = std::min(pairs + 1, 100);  // the unmeasured pair and the measured ones
      if (!state->chart) {
        state->chart = startedAtMenu(plotrix);
        keyWork(*state->chart, "B");
        // The moves' bytes first, then the marker back where it was: the measured moves write
        // the same bytes again, and the baseline answers each key with one of them.
        std::vector<std::string> moves;
        for (int i = 0; i < kMoves; ++i) moves.push_back(keyWork(*state->chart, kLeft).second);
        for (int i = 0; i < kMoves; ++i) keyWork(*state->chart, kRight);
        writeStrings(strings, moves);
        state->keys = startedAtMenu(plain, false);
      }
      if (state->pair == kMoves) {
        for (int i = 0; i < kMoves; ++i) keyWork(*state->chart, kRight);
        state->pair = 0;
      }
      const bool ourFirst = state->pair++ % 2 == 0;
      std::int64_t ours = 0, theirs = 0;
      if (!ourFirst) theirs = keyWork(*state->keys, kLeft).first;
      ours = keyWork(*state->chart, kLeft).first;
      if (ourFirst) theirs = keyWork(*state->keys, kLeft).first;
      return {fromCpu(ours), fromCpu(theirs)};
    };
    figures.push_back({std::string("marker move, ") + way.name + " (CPU)",
                       std::string("plotrix on a terminal, Left on a chart in ") + way.name +
                           ": CPU time of every thread to the move's last byte and a frame after",
                       "zo_static_keys (static: reads the key, writes the same bytes)",
                       3.0,
                       {},
                       {},
                       both,
                       ""});
  }
  return figures;
}

std::vector<Figure> chartKeyFigures(const FigurePlaces& places) {
  std::vector<Figure> figures;
  const Command series{{(places.programs / "brx").string(), "series", (places.dir / "demo").string(), "--end",
                        "1300", "--key", "B"}};
  for (const Way& way : kWays) {
    auto chart = std::make_shared<std::unique_ptr<TerminalSession>>();
    const Command plotrix = chartProgram(places, way);
    figures.push_back({std::string("chart from the key, ") + way.name + " (CPU)",
                       std::string("plotrix on a terminal, B at the indicator menu to its chart in ") + way.name +
                           ", CPU time of every thread",
                       describe(series) + " (the same chart's series computed alone, CPU time)",
                       2.0,
                       [=] {
                         if (!*chart) *chart = startedAtMenu(plotrix);
                         const std::int64_t cpu = keyWork(**chart, "B").first;
                         keyWork(**chart, "\x1b");  // back to the indicator menu, outside the time
                         (*chart)->readQuiet(kScreenQuiet);
                         return fromCpu(cpu);
                       },
                       [=] {
                         Sample sample = runCommand(series);
                         sample.seconds = sample.cpuSeconds;
                         return sample;
                       },
                       {},
                       ""});
  }
  return figures;
}

}  // namespace zo::bench
