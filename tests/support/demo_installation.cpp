/*
 * Runs the brx executable through the shell to fill a temporary directory and to work on its
 * chart; a failed command becomes a message that carries the command's output.
 */
#include "demo_installation.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>

namespace zo::realterm::testing {

DemoInstallation::DemoInstallation() {
  char pattern[] = "/tmp/zo-realterm-demo-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error_ = "no temporary directory";
    return;
  }
  // Set before brx runs, so the destructor removes the directory even when the demo fails.
  directory_ = pattern;
  const test::ShellRun demo = runShell(shellQuote(ZO_BRX) + " demo " + shellQuote(directory_) + " 2>&1");
  if (!demo.succeeded()) error_ = "brx demo failed: " + demo.output;
}

DemoInstallation::~DemoInstallation() {
  if (directory_.empty()) return;
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string DemoInstallation::brxChart(const std::string& arguments) const {
  const test::ShellRun chart =
      runShell(shellQuote(ZO_BRX) + " chart " + shellQuote(directory_) + " " + arguments + " 2>&1");
  return chart.succeeded() ? std::string() : "brx chart failed: " + chart.output;
}

}  // namespace zo::realterm::testing
