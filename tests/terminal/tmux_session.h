#pragma once
// A private tmux server for real-terminal tests: one detached session of a given size,
// commands to it, and bounded polling of what its pane shows. The server dies with the object.

#include <chrono>
#include <functional>
#include <string>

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

  void sendKeys(const std::string& keys);  // tmux key names, e.g. "Up" or "M-x"
  std::string capture(bool withColours = false);
  std::string display(const std::string& format);  // e.g. "#{alternate_on}"
  void resize(int columns, int rows);

  // Polls until `done` holds, at most `limit`; true when it did.
  static bool waitUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool waitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  std::string tmux(const std::string& arguments);

  std::string directory_;
  std::string socket_;
  bool started_ = false;
};

std::string readFile(const std::string& path);
std::string shellQuote(const std::string& text);

}  // namespace zo::platform::term::testing
