#pragma once
// A demo installation for end-to-end tests of the real programs: `brx demo` writes its data and
// settings into a fresh temporary directory, removed with the object.

#include <string>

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

// The output of a shell command (its error output included) and whether it ended with 0.
struct CommandResult {
  bool ok = false;
  std::string output;
};
CommandResult runShell(const std::string& command);

std::string shellQuoted(const std::string& text);

}  // namespace zo::realterm::testing
