#pragma once
// What a display backend does for the console: present the screen model (and the graphics
// canvas), deliver keys, sound tones, keep time, and record events. The term backend drives a
// real terminal; the headless backend plays a key script and writes a trace.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"

namespace zo::platform {

class GraphicsCanvas;

// The Caps Lock and Num Lock states of a key press.
struct LockStates {
  bool capsLock = false;
  bool numLock = false;
  friend bool operator==(const LockStates&, const LockStates&) = default;
};

// Why the program is asking for a key; the headless trace names it.
enum class WaitKind { Key, Line, OneKey, WaitForKey, Pause, Poll };

// The console's screen as the program changes it, for a backend that shows what is written
// between two waits too (from a thread of its own).
class LiveFrame {
 public:
  virtual ~LiveFrame() = default;
  // Calls `look` with the screen and the canvas shown (nullptr in text mode) while no change is
  // made to either.
  virtual void read(const std::function<void(const Screen&, const GraphicsCanvas*)>& look) const = 0;
};

// Looks at the keyboard (pollKey) the console answers "no key" by itself, without presenting
// the screen or asking the backend: a program that looks after every line it prints pays a
// count and a compare a look. The backend grants them after a look that found nothing, when
// it knows the looks that follow would find nothing and change nothing but what it reads back
// from here; it owns this and settles it (reads what was used, takes the rest back) whenever it
// is called. Only the program's own thread touches it.
struct QuietLooks {
  std::uint32_t left = 0;  // looks still to be answered so
  // With a clock, only while it reads less than spanTicks after sinceTicks (unsigned: a
  // reading from before, another processor's, counts as long after). Without one, no time limit.
  std::uint64_t (*ticks)() = nullptr;
  std::uint64_t sinceTicks = 0;
  std::uint64_t spanTicks = 0;

  bool takeOne() {
    if (left == 0 || (ticks && ticks() - sinceTicks >= spanTicks)) return false;
    --left;
    return true;
  }
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Shows the text screen, or the canvas while graphics mode is on (canvas != nullptr).
  virtual void present(const Screen& screen, const GraphicsCanvas* canvas, WaitKind why) = 0;

  // The next key, waiting at most `timeout` (zero: only look). Blocking waits pass a
  // negative timeout. Returns nothing when no key came in time.
  virtual std::optional<KeyCode> nextKey(std::chrono::milliseconds timeout, WaitKind why) = 0;

  virtual void tone(int frequencyHz, double clockTicks) = 0;
  virtual void beep() = 0;

  // Seconds since some fixed start: real time for a terminal, virtual time headless.
  virtual double now() = 0;
  virtual void sleepFor(double seconds) = 0;

  // Something worth recording: a program switch, a shell command, a printer write, a file error.
  virtual void event(std::string_view kind, std::string_view detail) = 0;

  // Around a shell command: give the terminal back, and take it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  // Before the process is replaced or ends: leave the display as the next program expects
  // (a switch keeps the screen; an end restores the user's terminal).
  virtual void prepareForSwitch() = 0;
  virtual void shutdown() = 0;

  // The printer status byte a scripted backend reports for printer 0 (LPT1) or 1 (LPT2);
  // nothing when the real port is to be asked.
  virtual std::optional<int> scriptedPrinterStatus(int /*printer*/) { return std::nullopt; }
  // Offered once by the console that owns the backend. A backend that takes it (returns true)
  // shows within a frame time what the program writes even when no wait follows; the console
  // then makes every change to the screen and the canvas under the frame's guard.
  virtual bool followChanges(const LiveFrame& /*frame*/) { return false; }
  // The looks the console may answer by itself (above), asked once by the console that owns
  // the backend; nothing when every look goes to the backend.
  virtual QuietLooks* quietLooks() { return nullptr; }
  // Whether a shell command may read the keyboard (false when keys come from a script).
  virtual bool shellHasKeyboard() const { return true; }
  // Turns the reporting of left-button clicks as KeyCodes (zo/platform/mouse.h) on or off. A
  // backend without a mouse ignores it; a terminal turns the reporting off again around a shell
  // command, before a switch and at the end.
  virtual void setMouseReporting(bool /*on*/) {}
  // The lock states when the key nextKey last returned was pressed; nothing where the backend
  // cannot tell (a terminal, a key script), and then a trap matches in every lock state.
  virtual std::optional<LockStates> lockStates() const { return std::nullopt; }
};

// Kinds of event() the platform reports, as the headless trace names them.
namespace event_kind {
constexpr std::string_view kSwitch = "switch";               // "KEYIN.EXE 0": target and hand-over value
constexpr std::string_view kShell = "shell";                 // "status <n>: <command line>"
constexpr std::string_view kPrinterOpen = "printer-open";    // "LPT1: -> <destination>"
constexpr std::string_view kPrinterWrite = "printer-write";  // "<byte count>"
constexpr std::string_view kPrinterClose = "printer-close";  // "LPT1:"
constexpr std::string_view kError = "error";                 // the platform's error report
constexpr std::string_view kExit = "exit";                   // "<status>": the program ended
}  // namespace event_kind

}  // namespace zo::platform
