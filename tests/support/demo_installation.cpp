#include "demo_installation.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>

namespace zo::realterm::testing {

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

CommandResult runShell(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

DemoInstallation::DemoInstallation() {
  char pattern[] = "/tmp/zo-realterm-demo-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error_ = "no temporary directory";
    return;
  }
  directory_ = pattern;
  const CommandResult demo = runShell(shellQuoted(ZO_BRX) + " demo " + shellQuoted(directory_));
  if (!demo.ok) error_ = "brx demo failed: " + demo.output;
}

DemoInstallation::~DemoInstallation() {
  if (directory_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string DemoInstallation::brxChart(const std::string& arguments) const {
  const CommandResult chart =
      runShell(shellQuoted(ZO_BRX) + " chart " + shellQuoted(directory_) + " " + arguments);
  return chart.ok ? std::string() : "brx chart failed: " + chart.output;
}

}  // namespace zo::realterm::testing
