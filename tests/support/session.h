#pragma once
// Runs a program of the suite headless, as a user would with a key script, and reads back
// what it showed and did. See README.md beside this file.

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zo::test {

// The directory the suite's programs are built into.
std::filesystem::path defaultBinDir();

struct SessionSetup {
  std::string program;            // executable name, e.g. "keyin"
  std::filesystem::path workDir;  // the program's current directory (created when missing)
  std::string keys;               // the key script (docs/headless.md)
  int handOverValue = 0;          // first argument when non-zero
  // Further settings for the run, e.g. {"ZO201_LPT1", "out.prn"}, {"ZO201_PRINTER_STATUS", "1=fault"}.
  std::vector<std::pair<std::string, std::string>> environment;
  std::filesystem::path binDir = defaultBinDir();
  std::chrono::seconds timeout{60};  // the run is killed after this long
};

// One screen of the trace. Rows and columns count from 1; text is UTF-8.
struct TraceScreen {
  std::string wait;  // "key", "line", "onekey", "waitforkey", "pause", "poll"
  bool graphics = false;
  std::string png;  // graphics: the last canvas snapshot, or "none"
  std::array<std::string, 25> rows;
  std::array<std::string, 25> foreground;  // 80 hex digits a row
  std::array<std::string, 25> background;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = false;
  int cursorFirstLine = 0, cursorLastLine = 0;

  const std::string& row(int r) const { return rows[static_cast<std::size_t>(r - 1)]; }
  std::string rowText(int r) const;  // without trailing blanks
  int fg(int r, int c) const;
  int bg(int r, int c) const;
  bool contains(std::string_view text) const;
  // The 1-based row that holds `text`, or 0.
  int findRow(std::string_view text) const;
};

struct TraceEvent {
  std::string kind;  // "key", "tone", "beep", "switch", "shell", "printer-open", ...
  std::string detail;
};

std::vector<TraceScreen> parseTraceScreens(std::string_view trace);
std::vector<TraceEvent> parseTraceEvents(std::string_view trace);

class SessionResult {
 public:
  int exitStatus = -1;  // the last program's exit status; -1 when killed
  bool timedOut = false;
  std::string trace;   // the whole trace text
  std::string output;  // standard output and error of the programs
  std::filesystem::path snapshotDir;

  std::vector<TraceScreen> screens() const { return parseTraceScreens(trace); }
  TraceScreen lastScreen() const;  // an empty screen when there was none
  bool anyScreenShows(std::string_view text) const;
  // The first screen that shows `text`, if any.
  std::optional<TraceScreen> firstScreenShowing(std::string_view text) const;
  std::vector<TraceEvent> events(std::string_view kind = {}) const;
  // The program files switched to, in order.
  std::vector<std::string> switches() const;

  std::shared_ptr<void> keepAlive;  // the temporary files of the run
};

SessionResult runSession(const SessionSetup& setup);

}  // namespace zo::test
