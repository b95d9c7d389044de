#pragma once
// A demo installation for end-to-end tests of the real programs: `brx demo` writes its data and
// settings into a fresh temporary directory, removed with the object.

#include <string>

#include "shell_command.h"

namespace zo::realterm::testing {

// The demo's daily file holds this many trading days; the current chart ends on the last.
inline constexpr int kDemoLastRecord = 1300;

class DemoInstallation {
 public:
  DemoInstallation();
  ~DemoInstallation();
  DemoInstallation(const DemoInstallation&) = delete;
  DemoInstallation& operator=(const DemoInstallation&) = delete;

  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // what went wrong setting it up
  const std::string& directory() const { return directory_; }

  // Runs `brx chart` on the installation with `arguments` (each shell-quoted by the caller);
  // empty on success, else what brx said.
  std::string brxChart(const std::string& arguments) const;

 private:
  std::string directory_;
  std::string error_;
};

using test::runShell;
using test::shellQuote;

}  // namespace zo::realterm::testing
