#pragma once
// Runs one command as a child process and measures it: wall time from the start to its end,
// CPU time and peak resident memory (from wait4). The same way for a program of the suite and
// for its baseline, so process start costs weigh on both sides alike.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zo::bench {

struct Command {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH unless it holds a '/'
  std::filesystem::path cwd{};    // empty: the driver's own
  std::string stdinPath = "/dev/null";
  std::string stdoutPath = "/dev/null";
  // Added to (or, with no value, removed from) the driver's environment.
  std::map<std::string, std::optional<std::string>> env{};
};

struct Sample {
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user + system time of the child
  long peakKb = 0;        // the child's peak resident set
  int status = 0;         // exit status, or 128 + signal
};

// Runs `command` to its end. Throws std::runtime_error when it cannot be started.
Sample runCommand(const Command& command);

// The text of a command for the report: "cat FILE > /dev/null".
std::string describe(const Command& command);

// On a fresh 80 x 25 pseudo-terminal that answers the device-attributes question as a
// terminal does (and nothing else).
struct TerminalPlan {
  // The run is timed up to the moment this many bytes have arrived; 0: until the output has
  // been quiet for `quiet`.
  std::size_t untilBytes = 0;
  std::chrono::milliseconds quiet{300};
  // Typed once the timed part is over, each followed by a quiet wait (the peak memory of a
  // program that goes on to draw a chart).
  std::vector<std::string> keysAfter;
  // When not empty: typed once the first screen is quiet, and the run is timed instead from
  // these keys to the last byte the program writes before it is quiet again.
  std::string timedKeys;
  std::chrono::milliseconds limit{10000};  // a run that never gets there ends here
};

struct TerminalRun {
  Sample sample;       // seconds: up to the bytes asked for; peak memory: of the whole run
  std::string output;  // every byte the program wrote up to then
  bool reached = false;
};

// The program is ended (SIGKILL) once the plan is done, unless it ended first.
TerminalRun runOnTerminal(const Command& command, const TerminalPlan& plan);

}  // namespace zo::bench
