#pragma once
// The controlling terminal as a file descriptor: its saved and raw modes, its size, and
// reads and writes that survive interruptions.

#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>

namespace zo::platform::term {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};

class TtyDevice {
 public:
  // /dev/tty, or standard input when that is a terminal. Throws PlatformError when neither is.
  TtyDevice();
  ~TtyDevice();
  TtyDevice(const TtyDevice&) = delete;
  TtyDevice& operator=(const TtyDevice&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  const termios& savedMode() const { return saved_; }
  const termios& rawMode() const { return raw_; }

  void enterRawMode();
  void restoreSavedMode();
  // Leaves the descriptor open at destruction (it closes itself on exec): used when the
  // process is about to be replaced and the terminal must stay as it is until then.
  void keepOpen() { owned_ = false; }

  void write(std::string_view bytes);
  // Waits up to `timeout` (negative: no limit) for input on the terminal or on `wakeFd`.
  // Returns the bytes read (empty on timeout or wake-up). Throws PlatformError when the
  // terminal is gone.
  std::string read(std::chrono::milliseconds timeout, int wakeFd);
  TerminalSize size() const;

 private:
  int fd_ = -1;
  bool owned_ = false;
  std::string path_;
  termios saved_{};
  termios raw_{};
};

}  // namespace zo::platform::term
