#pragma once
// A private tmux server for real-terminal tests: one detached session of a given size,
// commands to it, and bounded polling of what its pane shows. The server dies with the object.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell_command.h"

namespace zo::platform::term::testing {

bool tmuxAvailable();

class TmuxSession {
 public:
  // Starts the command that `commandIn` makes for the session's directory (run by /bin/sh) in
  // a new detached session of columns x rows.
  TmuxSession(const std::function<std::string(const std::string& directory)>& commandIn, int columns,
              int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // A temporary directory for the session's files, removed with it.
  const std::string& directory() const { return directory_; }
  // A file of that directory as the command wrote it ("" while there is none).
  std::string file(const std::string& name) const;

  void sendKeys(const std::string& keys);  // tmux key names, e.g. "Up" or "M-x"
  std::string capture(bool withColours = false);
  std::string display(const std::string& format);  // e.g. "#{alternate_on}"
  void resize(int columns, int rows);

  // Polls until `done` holds, at most `limit`; true when it did.
  static bool waitUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool waitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until the command has written a number into the file `name`, as the pane scripts
  // leave a program's exit status (`echo $? > exit.tmp; mv exit.tmp exit`); nothing if it did
  // not in time.
  std::optional<int> waitForNumberIn(const std::string& name,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // What is not the user's terminal again after a program ended: the alternate screen still on,
  // the cursor hidden, or terminal modes not put back (the pane script saves `stty -g` into the
  // files `before` and `after`). Empty when all is as before.
  std::string terminalLeftChanged(const std::string& before = "before", const std::string& after = "after");

 private:
  std::string tmux(const std::string& arguments);

  std::string directory_;
  std::string socket_;
  bool started_ = false;
};

// A program's run in the pane as the real-terminal tests of the programs make it: the terminal
// modes noted into `before` and `after` of the session's directory around the program
// (TmuxSession::terminalLeftChanged), its exit status into `exit` there once all is noted
// (TmuxSession::waitForNumberIn), and then the pane stays so it can still be read.
struct PaneRun {
  std::string command{};  // the program with its environment and arguments, as shell text
  std::string prepare{};  // shell commands run first in the session's directory; "" for none
  std::string runIn{};    // the program's directory (relative to the session's, or absolute); "" for that one
  std::string afterwards{};  // shell commands run in runIn once the modes were noted, before `exit` appears
  std::string endLine{};     // a line the pane shows once the program ended; "" for none
};
// The pane script of `run` in the session directory `directory`.
std::string paneScript(const std::string& directory, const PaneRun& run);

std::string readFile(const std::string& path);
// The rows of a capture, one string each (tmux leaves the blank rows at the end out).
std::vector<std::string> paneLines(const std::string& captured);
// How many characters of the Unicode blocks Box Drawing, Block Elements and Braille Patterns
// (E2 94 80 .. E2 96 9F and E2 A0 80 .. E2 A3 BF in UTF-8), of which a chart's symbols are
// made, `text` holds.
int chartSymbolCount(const std::string& text);
// The foreground and background SGR codes in force where `text` starts in a capture with
// colours (capture(true)): "93", "38;5;227", "38;2;255;255;85"; "39" / "49" for the terminal's own.
std::pair<std::string, std::string> coloursAt(const std::string& captured, const std::string& text);
using test::shellQuote;

}  // namespace zo::platform::term::testing
