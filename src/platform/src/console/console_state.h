#pragma once
// The inner state of TextConsole, shared by the files that implement its parts: the screen
// model, the current colours and text window, keys taken from the backend but not yet used,
// and the armed key traps.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zo/platform/console_backend.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"

namespace zo::platform {

struct Trap {
  TrapKey key;
  std::function<void()> action;
  bool enabled = true;
  bool running = false;  // its action is on the stack: a press of its key is not run again
};

struct TextConsole::Impl {
  explicit Impl(std::unique_ptr<ConsoleBackend> b);

  // What a backend that follows changes reads between waits.
  class Frame final : public LiveFrame {
   public:
    explicit Frame(Impl& impl) : impl_(impl) {}
    void read(const std::function<void(const Screen&, const GraphicsCanvas*)>& look) const override;

   private:
    Impl& impl_;
  };

  std::unique_ptr<ConsoleBackend> backend;
  QuietLooks* quiet = nullptr;  // the looks the backend lets the console answer by itself
  // Held for every change of the screen (and of the canvas shown) when the backend follows
  // changes from a thread of its own; `guarded` says whether it does.
  std::mutex frameLock;
  bool guarded = false;
  Frame frame{*this};
  std::unique_lock<std::mutex> changing() {
    return guarded ? std::unique_lock<std::mutex>(frameLock) : std::unique_lock<std::mutex>();
  }

  Screen screen;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  int windowTop = 1;
  int windowBottom = kRows;
  // Set after a character went into column 80: the next character (or line end) moves on
  // first. So a character at the bottom right corner does not scroll by itself.
  bool wrapPending = false;

  struct PendingKey {
    KeyCode key;
    std::optional<LockStates> locks;
  };
  std::deque<PendingKey> pendingKeys;  // taken from the backend, not yet given to the program
  std::optional<LockStates> keyLocks;  // the lock states of the key fetched last
  std::vector<Trap> traps;
  GraphicsCanvas* canvas = nullptr;

  // --- output (console_output.cpp) ---
  void putChar(std::uint8_t ch);
  void lineEnd();
  void scrollWindow();
  void clearRow(int row);

  // --- input (console_input.cpp) ---
  void present(WaitKind why);
  // A key from the pending queue or the backend; blocking when `block`, else only a look.
  std::optional<KeyCode> fetch(bool block, WaitKind why);
  // Keeps the key fetched last for later, with its lock states.
  void keepPending(KeyCode key);
  // The enabled trap for this key in the lock states of the key fetched last, if any.
  std::optional<TrapId> trapFor(KeyCode key) const;
  // Runs a trap's action. A press of a key whose action is already running is dropped
  // rather than run again inside itself.
  void runTrap(TrapId id);
};

}  // namespace zo::platform
