/*
 * Runs one program in a child process, steered through environment variables, and turns the trace
 * text it leaves into screens and events. runSession writes the key script into a fresh temporary
 * directory, forks, polls for the child's end until a deadline, then reads trace and output into
 * the SessionResult. The result's query methods parse that stored text again on each call, so they
 * work after the child has gone. Snapshot files stay on disk only while a copy of keepAlive
 * exists.
 */
#include "session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "file_bytes.h"
#include "temp_directory.h"

namespace zo::test {
namespace {

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// Cuts by length without comparing. The std::min makes a line shorter than the prefix give an
// empty string, where substr would throw.
std::string afterPrefix(std::string_view line, std::string_view prefix) {
  return std::string(line.substr(std::min(prefix.size(), line.size())));
}

// Takes upper-case hex digits: 'C' gives 67 - 65 + 10 = 12.
int hexDigit(char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }

}  // namespace

std::filesystem::path defaultBinDir() {
  if (const char* dir = std::getenv("ZO_BIN_DIR")) return dir;
  return ZO_SESSION_BIN_DIR;
}

// For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
// erased.
std::string TraceScreen::rowText(int r) const {
  std::string text = row(r);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
// Needs a screen read from a full text block. Graphics screens and default-made ones have empty
// colour rows, and the index is not checked.
int TraceScreen::fg(int r, int c) const {
  return hexDigit(foreground[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
}
int TraceScreen::bg(int r, int c) const {
  return hexDigit(background[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
}
bool TraceScreen::contains(std::string_view text) const { return findRow(text) != 0; }
// Searches each row by itself, so text that runs over a row's end is not found. Empty text matches
// row 1.
int TraceScreen::findRow(std::string_view text) const {
  for (int r = 1; r <= 25; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

// Handles three header forms: "unchanged", "graphics" with a snapshot name, and otherwise a full
// text block. A block cut short at the end of the trace, as a killed run can leave, stops the
// parse and keeps the screens before it.
std::vector<TraceScreen> parseTraceScreens(std::string_view trace) {
  std::vector<TraceScreen> screens;
  const std::vector<std::string_view> all = lines(trace);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string_view line = all[i];
    if (line.rfind("screen wait=", 0) != 0) continue;
    std::istringstream header(afterPrefix(line, "screen wait="));
    TraceScreen screen;
    std::string word;
    header >> screen.wait >> word;
    if (word == "unchanged") {
      // Copies the previous screen whole, graphics or text, and replaces only what it waited for.
      // With no screen before it, the copy is an empty one.
      TraceScreen same = screens.empty() ? TraceScreen{} : screens.back();
      same.wait = screen.wait;
      screens.push_back(same);
      continue;
    }
    if (word == "graphics") {
      screen.graphics = true;
      header >> screen.png;
      screens.push_back(screen);
      continue;
    }
    // A full block: 25 text rows, 25 + 25 colour rows, the cursor, "end screen".
    if (i + 77 >= all.size()) break;
    // Offsets from the header line i: text at i + 1 to i + 25, foreground at i + 26 to i + 50,
    // background at i + 51 to i + 75, cursor at i + 76, end line at i + 77.
    for (std::size_t r = 0; r < 25; ++r) {
      std::string_view text = all[i + 1 + r];
      // Drops the character at each end of the row. The size test keeps size() - 2 from wrapping
      // on a shorter line.
      if (text.size() >= 2) text = text.substr(1, text.size() - 2);
      screen.rows[r] = std::string(text);
      screen.foreground[r] = afterPrefix(all[i + 26 + r], "fg ");
      screen.background[r] = afterPrefix(all[i + 51 + r], "bg ");
    }
    std::istringstream cursor(afterPrefix(all[i + 76], "cursor "));
    std::string visible;
    cursor >> screen.cursorRow >> screen.cursorColumn >> visible >> screen.cursorFirstLine >>
        screen.cursorLastLine;
    screen.cursorVisible = visible == "visible";
    screens.push_back(screen);
    // Stops on the block's end line; the loop's own ++i then moves past it.
    i += 77;
  }
  return screens;
}

// Splits at the first blank after "event ", so "event switch a b" gives kind "switch" and detail
// "a b". Without a blank the detail is empty.
std::vector<TraceEvent> parseTraceEvents(std::string_view trace) {
  std::vector<TraceEvent> events;
  for (std::string_view line : lines(trace)) {
    if (line.rfind("event ", 0) != 0) continue;
    line.remove_prefix(6);
    const std::size_t blank = line.find(' ');
    events.push_back({std::string(line.substr(0, blank)),
                      blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1))});
  }
  return events;
}

TraceScreen SessionResult::lastScreen() const {
  const std::vector<TraceScreen> all = screens();
  return all.empty() ? TraceScreen{} : all.back();
}

std::optional<TraceScreen> SessionResult::firstScreenShowing(std::string_view text) const {
  for (const TraceScreen& screen : screens()) {
    if (screen.contains(text)) return screen;
  }
  return std::nullopt;
}

bool SessionResult::anyScreenShows(std::string_view text) const {
  return firstScreenShowing(text).has_value();
}

// An empty kind means no filter. The trace order is kept either way.
std::vector<TraceEvent> SessionResult::events(std::string_view kind) const {
  std::vector<TraceEvent> all = parseTraceEvents(trace);
  if (kind.empty()) return all;
  std::vector<TraceEvent> chosen;
  for (TraceEvent& event : all) {
    if (event.kind == kind) chosen.push_back(std::move(event));
  }
  return chosen;
}

std::vector<std::string> SessionResult::switches() const {
  std::vector<std::string> targets;
  for (const TraceEvent& event : events("switch"))
    targets.push_back(event.detail.substr(0, event.detail.find(' ')));
  return targets;
}

// Blocks until the program ends or the timeout passes. Throws only in the parent, before the
// child's work starts; a child that cannot start reports through its exit status.
SessionResult runSession(const SessionSetup& setup) {
  auto temporary = std::make_shared<TempDir>("zo-session");
  const std::filesystem::path keysFile = temporary->path() / "keys.txt";
  const std::filesystem::path traceFile = temporary->path() / "trace.txt";
  const std::filesystem::path outputFile = temporary->path() / "output.txt";
  const std::filesystem::path snapshots = temporary->path() / "snapshots";
  writeFileBytes(keysFile, setup.keys);
  // Creates the trace file empty, so it is there to read even when the program ends before writing
  // any of it.
  writeFileBytes(traceFile, "");
  std::filesystem::create_directories(setup.workDir);
  const std::filesystem::path executable = setup.binDir / setup.program;
  // Made before the fork and kept in a local, because argv points into this string until execv.
  const std::string handOver = std::to_string(setup.handOverValue);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Gives the child its own process group, so that a timeout can also kill the processes it
    // started.
    setpgid(0, 0);
    // _exit skips the exit handlers and stdio flushing inherited from the test process. Status 126
    // means the directory could not be entered, 127 that execv failed.
    if (chdir(setup.workDir.c_str()) != 0) _exit(126);
    // Removes values inherited from the test's own environment. This comes before
    // setup.environment is applied, so a test can still set any of these itself.
    for (const char* name :
         {"ZO201_KEYS_POS", "ZO201_CLOCK", "ZO201_PRINTER_STATUS", "ZO201_LPT1", "ZO201_LPT2"}) {
      unsetenv(name);
    }
    setenv("ZO201_DISPLAY", "headless", 1);
    setenv("ZO201_KEYS", keysFile.c_str(), 1);
    setenv("ZO201_TRACE", traceFile.c_str(), 1);
    setenv("ZO201_SNAPSHOTS", snapshots.c_str(), 1);
    // Applied last, so a test's settings override the defaults above.
    for (const auto& [name, value] : setup.environment) setenv(name.c_str(), value.c_str(), 1);
    const int nothing = open("/dev/null", O_RDONLY);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (nothing >= 0) dup2(nothing, 0);
    if (output >= 0) {
      dup2(output, 1);
      dup2(output, 2);
    }
    std::vector<char*> argv{const_cast<char*>(setup.program.c_str())};
    if (setup.handOverValue != 0) argv.push_back(const_cast<char*>(handOver.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }

  SessionResult result;
  const auto deadline = std::chrono::steady_clock::now() + setup.timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // The negative pid kills the group. The second kill covers a child that has not reached
      // setpgid yet, and the blocking waitpid then reaps it.
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A timeout or death by a signal gives -1; a normal end gives the program's own status.
  result.exitStatus = !result.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.trace = fileBytes(traceFile);
  result.output = fileBytes(outputFile);
  result.snapshotDir = snapshots;
  // The shared_ptr<void> still runs TempDir's destructor, so the directory goes with the last copy
  // of the result.
  result.keepAlive = temporary;
  return result;
}

}  // namespace zo::test
