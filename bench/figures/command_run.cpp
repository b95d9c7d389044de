/*
 * Starts child processes with posix_spawnp and measures them in two ways. runCommand connects
 * files to the child's input and output and times it to its exit; runOnTerminal drives a
 * TerminalSession, which holds the master side of a pseudo-terminal, gathers the output and types
 * keys. Both go through spawn and then waitFor, where wait4 reaps the child and yields CPU time
 * and peak memory; the caller fills in the wall time afterwards.
 */
#include "command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace zo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The driver's environment with the command's changes.
std::vector<std::string> environmentFor(const Command& command) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    // Names in command.env are dropped here with or without a value, so the loop below can append
    // the new values without leaving duplicates.
    if (command.env.find(name) == command.env.end()) result.push_back(text);
  }
  for (const auto& [name, value] : command.env) {
    if (value) result.push_back(name + "=" + *value);
  }
  return result;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged; the
// closing null is the end mark that posix_spawnp needs.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Owns the list of file actions; a copy would destroy the same list twice, hence no copying.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

class SpawnAttributes {
 public:
  // Blocked and ignored signals survive an exec, so the child gets an empty mask and default
  // handling whatever the driver has set. The setters only store values; the flags make them take
  // effect.
  explicit SpawnAttributes(bool newSession) {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession) flags = static_cast<short>(flags | POSIX_SPAWN_SETSID);
    posix_spawnattr_setflags(&attributes_, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

pid_t spawn(const Command& command, SpawnActions& actions, SpawnAttributes& attributes) {
  // Actions run in the order they were added, so the directory changes after the caller's opens:
  // relative stdin and stdout paths count from the driver's directory, a relative argv[0] with a
  // '/' from cwd.
  if (!command.cwd.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), command.cwd.c_str());
  std::vector<std::string> args = command.argv;
  std::vector<std::string> env = environmentFor(command);
  std::vector<char*> argv = pointersTo(args);
  std::vector<char*> envp = pointersTo(env);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], actions.get(), attributes.get(), argv.data(), envp.data());
  // posix_spawnp returns the error number itself rather than setting errno.
  if (error != 0) throw std::runtime_error("cannot start " + describe(command) + ": " + std::strerror(error));
  return child;
}

Sample waitFor(pid_t child) {
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  }
  Sample sample;
  sample.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  sample.peakKb = usage.ru_maxrss;
  // A child ended by SIGKILL (9) gives 137.
  sample.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return sample;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::string describe(const Command& command) {
  std::string text;
  for (const std::string& arg : command.argv) {
    if (!text.empty()) text += ' ';
    text += std::filesystem::path(arg).filename().string();
  }
  // Directories are cut off except for /dev/null, which would otherwise read as "null".
  if (command.stdinPath != "/dev/null")
    text += " < " + std::filesystem::path(command.stdinPath).filename().string();
  text += " > " + (command.stdoutPath == "/dev/null"
                       ? command.stdoutPath
                       : std::filesystem::path(command.stdoutPath).filename().string());
  return text;
}

Sample runCommand(const Command& command) {
  SpawnActions actions;
  SpawnAttributes attributes(false);
  posix_spawn_file_actions_addopen(actions.get(), 0, command.stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), 1, command.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The clock starts after the actions are prepared, so it covers the process start and the run;
  // standard error stays the driver's.
  const Clock::time_point start = Clock::now();
  const pid_t child = spawn(command, actions, attributes);
  Sample sample = waitFor(child);
  sample.seconds = secondsSince(start);
  return sample;
}

TerminalSession::TerminalSession(const Command& command) {
  // O_CLOEXEC keeps the child from inheriting the driver's side of the terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    if (master_ >= 0) ::close(master_);
    throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
  }
  // Rows, columns, then the size in pixels.
  const struct winsize size { 25, 80, 640, 350 };
  ::ioctl(master_, TIOCSWINSZ, &size);
  const std::string slave = ::ptsname(master_);
  SpawnActions actions;
  SpawnAttributes attributes(true);
  // Opened by the new session's leader, the terminal becomes its controlling terminal.
  posix_spawn_file_actions_addopen(actions.get(), 0, slave.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(actions.get(), 0, 1);
  posix_spawn_file_actions_adddup2(actions.get(), 0, 2);
  started_ = Clock::now();
  // A constructor that throws gets no destructor call, so the master is closed here.
  try {
    child_ = spawn(command, actions, attributes);
  } catch (...) {
    ::close(master_);
    throw;
  }
}

TerminalSession::~TerminalSession() {
  // finish() sets child_ to -1, and kill() with -1 would signal every process the driver may
  // reach.
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(master_);
}

// With untilBytes above 0 it waits for that total, counted since the session began, and an ended
// terminal gives false. With 0, each arrival restarts the quiet wait, and an ended terminal counts
// as quiet.
bool TerminalSession::read(std::chrono::milliseconds quiet, std::size_t untilBytes, Clock::time_point deadline) {
  char buffer[65536];
  for (;;) {
    if (untilBytes > 0 && output_.size() >= untilBytes) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    struct pollfd look {
      master_, POLLIN, 0
    };
    const int wait = static_cast<int>(untilBytes > 0 ? left.count() : std::min(left, quiet).count());
    const int ready = ::poll(&look, 1, wait);
    if (ready == 0) return untilBytes == 0;  // quiet long enough
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t got = ready > 0 ? ::read(master_, buffer, sizeof buffer) : -1;
    // On Linux, reading the master fails with EIO once the other side is closed, so errors and 0
    // are treated alike.
    if (got <= 0) {
      ended_ = true;  // every holder of the terminal closed it
      return untilBytes == 0;
    }
    output_.append(buffer, static_cast<std::size_t>(got));
    lastOutput_ = Clock::now();
    for (std::size_t at; (at = output_.find("\x1b[c", answered_)) != std::string::npos;) {
      constexpr std::string_view kAnswer = "\x1b[?62;22c";  // a VT220 with colours, no pictures
      if (::write(master_, kAnswer.data(), kAnswer.size()) < 0) ended_ = true;
      answered_ = at + 3;
    }
    // The last two bytes are searched again, as a three-byte question may be split: ESC [ at 98
    // and 99 leaves answered_ at 98, and a "c" arriving at 100 completes it.
    if (output_.size() > 2) answered_ = std::max(answered_, output_.size() - 2);
  }
}

bool TerminalSession::readQuiet(std::chrono::milliseconds quiet) {
  return read(quiet, 0, Clock::now() + std::chrono::seconds(10));
}

void TerminalSession::type(const std::string& keys) {
  if (!ended_ && ::write(master_, keys.data(), keys.size()) < 0) ended_ = true;
}

std::int64_t TerminalSession::cpuNanoseconds() const {
  std::int64_t total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(child_) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::FILE* stat = std::fopen((task.path() / "schedstat").c_str(), "r");
    // A thread may end between the listing and the open; it is skipped.
    if (stat == nullptr) continue;
    long long ns = 0;
    if (std::fscanf(stat, "%lld", &ns) == 1) total += ns;
    std::fclose(stat);
  }
  // A directory that cannot be opened yields an empty loop, so the failure shows up only here.
  if (error) throw std::runtime_error("cannot read " + tasks.string() + ": " + error.message());
  return total;
}

// Call it once, as child_ is -1 afterwards. A program that had already exited keeps its own
// status, since the signal no longer affects it.
Sample TerminalSession::finish() {
  ::kill(child_, SIGKILL);
  Sample sample = waitFor(child_);
  child_ = -1;
  return sample;
}

TerminalRun runOnTerminal(const Command& command, const TerminalPlan& plan) {
  TerminalSession session(command);
  TerminalRun run;
  const Clock::time_point start = session.started();
  run.reached = session.read(plan.quiet, plan.untilBytes, start + plan.limit);
  // With untilBytes 0 this includes the closing quiet wait.
  double seconds = secondsSince(start);
  if (!plan.timedKeys.empty() && !session.ended()) {
    const Clock::time_point typed = Clock::now();
    run.typedAt = session.output().size();
    session.type(plan.timedKeys);
    // Silence after the keys also ends the read, so output later than the typing is required.
    // Without it `seconds` is meaningless, and `reached` is false. Keys typed at 1.000 s with the
    // last byte at 1.042 s give 0.042, without the quiet wait.
    run.reached = session.read(plan.quiet, 0, typed + plan.limit) && session.lastOutput() > typed;
    seconds = std::chrono::duration<double>(session.lastOutput() - typed).count();
  }
  // These keys can raise the peak memory and lengthen the output, but the time is already fixed.
  for (const std::string& keys : plan.keysAfter) {
    if (session.ended()) break;
    session.type(keys);
    session.read(plan.quiet, 0, Clock::now() + plan.limit);
  }
  run.output = session.output();
  run.sample = session.finish();
  run.sample.seconds = seconds;
  return run;
}

}  // namespace zo::bench
