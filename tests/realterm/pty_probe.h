#pragma once
// The chart probe (realterm_probe.cpp) on a pseudo-terminal of 80 x 25 whose text area has the
// given pixels, with the environment less the terminal's own hints and the suite's settings, plus
// `environment`. The test plays the terminal: it reads what the probe writes and answers it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zo::realterm::testing {

class PtyProbe {
 public:
  PtyProbe(const std::vector<std::string>& environment, int pixelWidth, int pixelHeight);
  ~PtyProbe();
  PtyProbe(const PtyProbe&) = delete;
  PtyProbe& operator=(const PtyProbe&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Sends `keys`, then collects what the program writes until it notes `state` and has been
  // quiet for a while. Empty optional when the state never came.
  std::optional<std::string> step(const std::string& keys, const std::string& state);
  // What the program writes until `text` has come (and all written with it), at most `limit`.
  std::string readUntil(std::string_view text, std::chrono::milliseconds limit);
  // What the program writes until it ends (its exit status then in `status`), at most 10 s.
  std::string readToTheEnd(int& status);
  bool send(const std::string& bytes);
  void signal(int sig);
  // The exit status of a program that ended by itself; -1 otherwise.
  int exitStatus();
  // Reads what is left so the program is never blocked on a full terminal.
  void drain();

 private:
  std::string readAvailable(int waitMilliseconds);

  std::string dir_;
  int master_ = -1;
  pid_t pid_ = -1;
};

}  // namespace zo::realterm::testing
