#pragma once
// Shell commands for tests that ask tools outside the suite (tmux, X, readelf, the built
// programs): a text quoted as one word, and a command's output and status.

#include <stdio.h>

#include <string>

namespace zo::test {

// `text` as one word of /bin/sh, whatever it holds.
inline std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct ShellRun {
  int status = -1;     // as pclose gives it: 0 when the command ended with 0; -1 when none ran
  std::string output;  // its standard output, whole
  bool succeeded() const { return status == 0; }
};

// Runs `command` with /bin/sh and reads its standard output to the end (add " 2>&1" to the
// command for its error output too).
inline ShellRun runShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  run.status = ::pclose(pipe);
  return run;
}

}  // namespace zo::test
