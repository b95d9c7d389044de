#pragma once
// Turns the bytes a terminal sends into KeyCodes. One decoder for the dialects of
// xterm-compatible terminals, VTE, Konsole, the Linux console, rxvt and tmux: CSI and SS3
// sequences with their parameters read generically (modifiers as `CSI 1;m X` or `CSI n;m ~`,
// m - 1 a bitmask of Shift 1, Alt 2, Ctrl 4), ESC + letter as Alt+letter, UTF-8 input mapped
// to code page 437. A sequence split across reads is completed by the next read; a lone ESC
// becomes the Esc key once nothing followed it for a short while; an unknown sequence is
// swallowed whole. Answers of the terminal to queries (CSI ? ..., OSC, APC and DCS strings) are kept
// apart as reports and never become keys. Pure: bytes in, keys out, time from an injected clock.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/key_codes.h"

namespace zo::platform::term {

// Ctrl+C arrives as this byte in raw mode; the backend turns it into the end of the program.
constexpr KeyCode kCtrlC = 3;
// Ctrl+Z arrives as this byte; the backend stops the program as the terminal's suspend key would.
constexpr KeyCode kCtrlZ = 26;

// Where the screen stands in the terminal: terminal row = screen row + rows, less one below
// the screen row a terminal of 24 rows leaves out (0 when none).
struct ScreenShift {
  int rows = 0;
  int columns = 0;
  int leftOutRow = 0;
};

class KeyParser {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = std::function<TimePoint()>;

  // How long a lone ESC (or ESC ESC, ESC O, ESC [) waits for the rest of a sequence.
  static constexpr std::chrono::milliseconds kEscWait{40};
  // How long a sequence begun further waits before it is given up.
  static constexpr std::chrono::milliseconds kSequenceWait{300};

  explicit KeyParser(Clock clock = &std::chrono::steady_clock::now);

  void feed(std::string_view bytes);
  // The next decoded key, resolving a pending sequence whose wait has run out.
  std::optional<KeyCode> next();
  // How long until a pending incomplete sequence is resolved; nothing when none is pending.
  std::optional<std::chrono::milliseconds> timeUntilResolve() const;
  // Answers of the terminal, as the text after ESC: "[?2026;2$y", "[?62;4c", "_Gi=1;OK",
  // "]4;3;rgb:cdcd/cdcd/0000\x1b\\", "P1$r2 q\x1b\\".
  std::vector<std::string> takeReports();
  // Mouse clicks are reported in the screen's rows and columns, wherever it stands.
  void setScreenShift(ScreenShift shift) { shift_ = shift; }

 private:
  void decodePending();
  void resolveTimedOut();
  std::chrono::milliseconds waitFor(std::string_view pending) const;

  Clock clock_;
  std::string pending_;
  TimePoint lastInput_{};
  bool afterReturn_ = false;
  std::deque<KeyCode> keys_;
  std::vector<std::string> reports_;
  ScreenShift shift_;
};

}  // namespace zo::platform::term
