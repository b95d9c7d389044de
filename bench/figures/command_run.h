#pragma once
// Runs one command as a child process and measures it: wall time from the start to its end,
// CPU time and peak resident memory (from wait4). The same way for a program of the suite and
// for its baseline, so process start costs weigh on both sides alike.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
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
  std::size_t typedAt = 0;  // the bytes of `output` written before the timed keys
  bool reached = false;
};

// The program is ended (SIGKILL) once the plan is done, unless it ended first.
TerminalRun runOnTerminal(const Command& command, const TerminalPlan& plan);

// A program kept running on a fresh 80 x 25 pseudo-terminal (answering the device-attributes
// question as above) while keys are typed to it one by one: for figures of one key's work.
class TerminalSession {
 public:
  explicit TerminalSession(const Command& command);
  ~TerminalSession();  // ends the program (SIGKILL) unless finish() did
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads what the program writes until `untilBytes` bytes have come in all (0: until it has
  // been quiet for `quiet`), at most until `deadline`; whether that was reached.
  bool read(std::chrono::milliseconds quiet, std::size_t untilBytes,
            std::chrono::steady_clock::time_point deadline);
  // Reads until the program has been quiet for `quiet` (at most 10 s).
  bool readQuiet(std::chrono::milliseconds quiet);
  void type(const std::string& keys);
  // The CPU time every thread of the program has used so far (the kernel's own count, in
  // nanoseconds, exact where wait4's figure is not yet there).
  std::int64_t cpuNanoseconds() const;

  const std::string& output() const { return output_; }
  std::chrono::steady_clock::time_point lastOutput() const { return lastOutput_; }
  std::chrono::steady_clock::time_point started() const { return started_; }
  bool ended() const { return ended_; }
  // Ends the program and gives its CPU time, peak memory and status.
  Sample finish();

 private:
  int master_ = -1;
  pid_t child_ = -1;
  std::string output_;
  std::size_t answered_ = 0;  // output searched for questions up to here
  bool ended_ = false;
  std::chrono::steady_clock::time_point started_{}, lastOutput_{};
};

}  // namespace zo::bench
