/*
 * Runs the probe program on a new pseudo-terminal and plays the terminal's part at the master end,
 * sending keys and collecting what the program writes. Progress comes back by a second way, a
 * state file in a private temporary directory that the child is told of through its environment. A
 * positive pid_ stands for a child not yet reaped, so the calls that reap it set -1 and the
 * destructor then has nothing to kill. Reading consumes output: bytes one call took are not seen
 * by the next.
 */
#include "pty_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "x_session.h"

extern "C" char** environ;

namespace zo::realterm::testing {

using namespace std::chrono_literals;

PtyProbe::PtyProbe(const std::vector<std::string>& environment, int pixelWidth, int pixelHeight) {
  char pattern[] = "/tmp/zo-realterm-pty-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  dir_ = pattern;
  std::vector<std::string> env;
  // Inherited settings are dropped, not just overridden: the caller's entries are appended later,
  // and a lookup usually finds the first of two equal names.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.rfind("TMUX", 0) == 0 || entry.rfind("ZO201_", 0) == 0 || entry.rfind("TERM=", 0) == 0 ||
        entry.rfind("COLORTERM=", 0) == 0 || entry.rfind("XTERM_VERSION=", 0) == 0)
      continue;
    env.emplace_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  env.push_back("ZO_PROBE_STATE=" + dir_ + "/state");
  std::vector<char*> envp;
  // These pointers lead into env's strings, so env must not change from here until the exec.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = ZO_REALTERM_PROBE;
  char* argv[] = {program.data(), nullptr};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  size.ws_xpixel = static_cast<unsigned short>(pixelWidth);
  size.ws_ypixel = static_cast<unsigned short>(pixelHeight);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
}

PtyProbe::~PtyProbe() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::optional<std::string> PtyProbe::step(const std::string& keys, const std::string& state) {
  if (!keys.empty() && !send(keys)) return std::nullopt;
  std::string out;
  auto quietSince = std::chrono::steady_clock::now();
  // State file and output travel separately, so a matching state may be seen before the last
  // bytes. With the last read at 40 ms and the state at 60 ms, the step ends after 190 ms. An
  // empty result thus means a silent step, while nullopt means a failed send or the time limit.
  const bool reached = waitUntil(
      [&] {
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
          char buffer[65536];
          const ssize_t n = ::read(master_, buffer, sizeof buffer);
          if (n <= 0) break;
          out.append(buffer, static_cast<std::size_t>(n));
          quietSince = std::chrono::steady_clock::now();
        }
        return readText(dir_ + "/state") == state + "\n" &&
               std::chrono::steady_clock::now() - quietSince > 150ms;
      },
      10s);
  if (!reached) return std::nullopt;
  return out;
}

bool PtyProbe::send(const std::string& bytes) {
  return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtyProbe::signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

std::string PtyProbe::readAvailable(int waitMilliseconds) {
  std::string out;
  pollfd p{master_, POLLIN, 0};
  while (::poll(&p, 1, waitMilliseconds) > 0 && (p.revents & POLLIN) != 0) {
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // Only the first wait is long; after that, just what is already there is taken.
    waitMilliseconds = 0;
  }
  return out;
}

std::string PtyProbe::readUntil(std::string_view text, std::chrono::milliseconds limit) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
    out += readAvailable(1);
  return out;
}

std::string PtyProbe::readToTheEnd(int& status) {
  std::string out;
  status = -1;
  waitUntil(
      [&] {
        // Reading comes before the wait because a child blocked on a full terminal buffer would
        // never exit.
        out += readAvailable(5);
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status = raw;
        pid_ = -1;
        return true;
      },
      10s);
  // Picks up what was written between the last read and the exit.
  out += readAvailable(0);
  return out;
}

int PtyProbe::exitStatus() {
  int status = 0;
  const bool ended = waitUntil(
      [&] {
        drain();
        return ::waitpid(pid_, &status, WNOHANG) == pid_;
      },
      10s);
  if (!ended) return -1;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PtyProbe::drain() {
  char buffer[65536];
  pollfd p{master_, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && ::read(master_, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace zo::realterm::testing
