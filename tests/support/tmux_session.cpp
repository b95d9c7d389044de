/*
 * Runs a program in a tmux server of its own and reads back what the pane shows. The constructor
 * makes a directory that holds the socket and the pane script's files, and starts a detached
 * session named "probe"; later commands reach it through tmux(). The script and the test meet
 * through files in that directory, and the wait methods poll the pane or those files until a time
 * limit.
 */
#include "tmux_session.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "file_bytes.h"

namespace zo::platform::term::testing {

std::string readFile(const std::string& path) { return test::fileBytes(path); }

std::vector<std::string> paneLines(const std::string& captured) {
  std::vector<std::string> lines;
  std::istringstream in(captured);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts UTF-8 sequences by their first two bytes: E2 94 to E2 96 covers U+2500 to U+25BF (lines,
// blocks, some shapes), E2 A0 to E2 A3 the braille patterns U+2800 to U+28FF.
int chartSymbolCount(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    if (a == 0xE2 && ((b >= 0x94 && b <= 0x96) || (b >= 0xA0 && b <= 0xA3))) ++count;
  }
  return count;
}

std::string paneScript(const std::string& directory, const PaneRun& run) {
  const std::string d = shellQuote(directory);
  std::string script = "cd " + d + " && ";
  if (!run.prepare.empty()) script += run.prepare + " && ";
  if (!run.runIn.empty()) script += "cd " + shellQuote(run.runIn) + " && ";
  // The steps up to the command are joined by &&, so when one fails the command is skipped and
  // that step's status is what `echo $?` records.
  script += "stty -g > " + d + "/before && " + run.command + "; echo $? > " + d + "/exit.tmp; stty -g > " +
            d + "/after; ";
  if (!run.afterwards.empty()) script += run.afterwards + "; ";
  // The rename comes after the other files are written, so a test that sees "exit" finds it
  // complete, with "after" and the work of `afterwards` done.
  script += "mv " + d + "/exit.tmp " + d + "/exit; ";
  if (!run.endLine.empty()) script += "echo " + shellQuote(run.endLine) + "; ";
  // Keeps the pane's process alive, as tmux would otherwise close the session before the test
  // could capture it.
  return script + "exec sleep 600";
}

bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::function<std::string(const std::string&)>& commandIn, int columns,
                         int rows) {
  char pattern[] = "/tmp/zo-term-test-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  directory_ = pattern;
  socket_ = directory_ + "/tmux.sock";
  // "-f /dev/null" keeps the user's tmux configuration out of the test.
  tmux("-f /dev/null new-session -d -s probe -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " " + shellQuote(commandIn(directory_)));
  // tmux() drops status and errors, so the start is confirmed by asking the server for its session
  // name.
  started_ = display("#{session_name}").find("probe") != std::string::npos;
}

TmuxSession::~TmuxSession() {
  if (!directory_.empty()) {
    // Must come before the removal, because the socket that reaches the server lies in this
    // directory.
    tmux("kill-server");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

// A failed command reads as empty output.
std::string TmuxSession::tmux(const std::string& arguments) {
  return test::runShell("tmux -S " + shellQuote(socket_) + " " + arguments + " 2>/dev/null").output;
}

// `keys` goes into the shell command unquoted: blanks separate several keys, and the caller quotes
// whatever the shell would change.
void TmuxSession::sendKeys(const std::string& keys) { tmux("send-keys -t probe " + keys); }

std::string TmuxSession::capture(bool withColours) {
  return tmux(std::string("capture-pane -p ") + (withColours ? "-e " : "") + "-t probe");
}

std::string TmuxSession::display(const std::string& format) {
  std::string value = tmux("display-message -p -t probe " + shellQuote(format));
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t probe -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// Tests the condition before the clock, so it is tried at least once even with a limit of zero.
bool TmuxSession::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TmuxSession::file(const std::string& name) const { return readFile(directory_ + "/" + name); }

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds limit) {
  return waitUntil([&] { return capture().find(text) != std::string::npos; }, limit);
}

// Takes the first non-empty content as final, so the file should appear whole, and it must start
// with a number or std::stoi throws.
std::optional<int> TmuxSession::waitForNumberIn(const std::string& name, std::chrono::milliseconds limit) {
  if (!waitUntil([&] { return !file(name).empty(); }, limit)) return std::nullopt;
  return std::stoi(file(name));
}

// An empty result means the terminal was left as it was found.
std::string TmuxSession::terminalLeftChanged(const std::string& before, const std::string& after) {
  std::string changes;
  if (display("#{alternate_on}") != "0") changes += "the alternate screen is still on; ";
  if (display("#{cursor_flag}") != "1") changes += "the cursor is hidden; ";
  const std::string modesBefore = file(before);
  if (modesBefore.empty()) changes += "no terminal modes were saved before the program; ";
  if (file(after) != modesBefore) changes += "the terminal modes differ from before: " + file(after);
  return changes;
}

// Replays the colour sequences before the first occurrence of `text` and returns the last
// foreground and background in force, starting from the defaults 39 and 49. Needs a capture taken
// with colours.
std::pair<std::string, std::string> coloursAt(const std::string& captured, const std::string& text) {
  std::string fg = "39", bg = "49";
  const std::size_t end = captured.find(text);
  for (std::size_t at = captured.find("\x1b["); at < end; at = captured.find("\x1b[", at + 1)) {
    const std::size_t m = captured.find('m', at);
    if (m == std::string::npos || m > end) break;
    std::string params = captured.substr(at + 2, m - at - 2);
    std::vector<std::string> items;
    // An empty parameter list still yields one empty item, which counts as a reset below.
    for (std::size_t from = 0;;) {
      const std::size_t semi = params.find(';', from);
      items.push_back(params.substr(from, semi - from));
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string& p = items[i];
      if (p == "0" || p.empty()) {
        fg = "39";
        bg = "49";
      } else if ((p == "38" || p == "48") && i + 2 < items.size()) {
        // "38;5;208" has one value after the mode and "38;2;255;128;0" has three; the colour is
        // kept as that whole string.
        const std::size_t count = items[i + 1] == "2" ? 3 : 1;
        std::string colour = p;
        for (std::size_t k = 1; k <= count + 1 && i + k < items.size(); ++k) colour += ";" + items[i + k];
        (p == "38" ? fg : bg) = colour;
        // Skips the mode and its values, so that the 31 in "38;5;31" is not taken for a foreground
        // code of its own.
        i += count + 1;
      } else if (p.size() == 2 && (p[0] == '3' || p[0] == '9')) {
        fg = p;
      } else if ((p.size() == 2 && p[0] == '4') || (p.size() == 3 && p[0] == '1')) {
        // Two digits from 40 and three from 100 are backgrounds, such as 44 and the bright 104.
        bg = p;
      }
    }
  }
  return {fg, bg};
}

}  // namespace zo::platform::term::testing
