// The input half of the text console: keys from the backend, the wait kinds the programs
// use, typed lines, and the key traps that act between program steps.

#include <chrono>
#include <cmath>

#include "console/console_state.h"
#include "console/number_list.h"

namespace zo::platform {
namespace {

// Turns the backend's keys into the programs' kinds of read: one key, a poll, a timed pause, a
// typed line. Reads go through fetch, which hands out kept keys before asking the backend, while
// pause asks the backend directly. Either way keyLocks is set along with the key, because trapFor
// compares a trap's lock state against it. A key that matches a trap is used up and leads to
// runTrap, and an action may itself read keys through these same methods.
constexpr std::size_t kMaxLineLength = 255;
// fetch passes the negative timeout when it must wait for a key and zero when it only looks.
constexpr std::chrono::milliseconds kBlock{-1};
constexpr std::chrono::milliseconds kLook{0};

// Clears a flag when the scope ends, however it ends.
class RunningFlag {
 public:
  explicit RunningFlag(std::vector<Trap>& traps, TrapId id) : traps_(traps), id_(id) {
    traps_[static_cast<std::size_t>(id_)].running = true;
  }
  ~RunningFlag() {
    if (static_cast<std::size_t>(id_) < traps_.size()) traps_[static_cast<std::size_t>(id_)].running = false;
  }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  // The vector and an index are held, not a reference to the Trap, since an action may arm another
  // trap and the push_back may move the elements.
  std::vector<Trap>& traps_;
  TrapId id_;
};

}  // namespace

void TextConsole::Impl::present(WaitKind why) { backend->present(screen, canvas, why); }

// With `block` set this returns only once there is a key, so callers may dereference the result
// unchecked. A kept key comes back with the lock state it was pressed under, and without
// presenting the screen.
std::optional<KeyCode> TextConsole::Impl::fetch(bool block, WaitKind why) {
  if (!pendingKeys.empty()) {
    const PendingKey pending = pendingKeys.front();
    pendingKeys.pop_front();
    keyLocks = pending.locks;
    return pending.key;
  }
  present(why);
  for (;;) {
    std::optional<KeyCode> key = backend->nextKey(block ? kBlock : kLook, why);
    if (key) keyLocks = backend->lockStates();
    if (key || !block) return key;
  }
}

void TextConsole::Impl::keepPending(KeyCode key) { pendingKeys.push_back(PendingKey{key, keyLocks}); }

// The first enabled match in arming order wins. A trap set with Caps Lock on is passed over while
// keyLocks says it is off, so a later trap for the same key can still match; with no known lock
// state the key alone decides.
std::optional<TrapId> TextConsole::Impl::trapFor(KeyCode key) const {
  const bool functionKey = key >= key::F1 && key <= key::F10;
  for (std::size_t i = 0; i < traps.size(); ++i) {
    const TrapKey& trapped = traps[i].key;
    if (!traps[i].enabled || trapped.key != key) continue;
    if (!functionKey && keyLocks &&
        (keyLocks->capsLock != trapped.capsLock || keyLocks->numLock != trapped.numLock))
      continue;
    return static_cast<TrapId>(i);
  }
  return std::nullopt;
}

void TextConsole::Impl::runTrap(TrapId id) {
  if (static_cast<std::size_t>(id) >= traps.size()) return;
  // An action that reads keys can meet its own trap key again; that press is dropped instead of
  // starting the action a second time inside itself.
  if (traps[static_cast<std::size_t>(id)].running) return;
  // A copy, so that an action that re-arms traps does not destroy itself while it runs.
  const std::function<void()> action = traps[static_cast<std::size_t>(id)].action;
  RunningFlag flag(traps, id);
  if (action) action();
}

KeyCode TextConsole::readKey() {
  for (;;) {
    const KeyCode key = *impl_->fetch(true, WaitKind::Key);
    if (const auto trap = impl_->trapFor(key)) {
      impl_->runTrap(*trap);
      continue;
    }
    return key;
  }
}

KeyCode TextConsole::readOneKey() {
  for (;;) {
    const KeyCode key = *impl_->fetch(true, WaitKind::OneKey);
    const auto trap = impl_->trapFor(key);
    if (!trap) return key;
    if (impl_->traps[static_cast<std::size_t>(*trap)].running) continue;
    // This key is not checked against the traps, so a second trap key pressed here is lost.
    impl_->fetch(true, WaitKind::OneKey);  // the wait ends with the next key, which is used up
    impl_->runTrap(*trap);
  }
}

std::optional<KeyCode> TextConsole::pollKey() {
  // This answer skips both presenting and the backend; a kept key is delivered first regardless.
  if (impl_->quiet && impl_->pendingKeys.empty() && impl_->quiet->takeOne()) return std::nullopt;
  const std::optional<KeyCode> key = impl_->fetch(false, WaitKind::Poll);
  if (!key) return std::nullopt;
  if (const auto trap = impl_->trapFor(*key)) {
    impl_->runTrap(*trap);
    return std::nullopt;
  }
  return key;
}

void TextConsole::waitForKey() {
  // A key kept by a trap's action also ends the wait.
  while (impl_->pendingKeys.empty()) {
    const KeyCode key = *impl_->fetch(true, WaitKind::WaitForKey);
    if (const auto trap = impl_->trapFor(key)) {
      impl_->runTrap(*trap);
      continue;
    }
    impl_->keepPending(key);
  }
}

void TextConsole::showNow() { impl_->present(WaitKind::Poll); }

void TextConsole::pause(double seconds) {
  // Written as a negation so that NaN returns at once too.
  if (!impl_->pendingKeys.empty() || !(seconds > 0)) return;
  impl_->present(WaitKind::Pause);
  ConsoleBackend& backend = *impl_->backend;
  const double deadline = backend.now() + seconds;
  for (;;) {
    const double remaining = deadline - backend.now();
    if (remaining <= 0) return;
    // Rounded up: 0.4 ms left becomes 1 ms, where a zero timeout would only look and keep the loop
    // spinning until the deadline.
    const auto timeout =
        std::chrono::milliseconds(std::max<long long>(1, std::llround(std::ceil(remaining * 1000))));
    const std::optional<KeyCode> key = backend.nextKey(timeout, WaitKind::Pause);
    if (!key) continue;
    impl_->keyLocks = backend.lockStates();
    if (const auto trap = impl_->trapFor(*key)) {
      impl_->runTrap(*trap);
    } else {
      impl_->keepPending(*key);
    }
    // A trapped key ends the pause as well, but is not kept.
    return;
  }
}

std::string TextConsole::readLine(std::string_view prompt) {
  struct EchoPosition {
    int row, column;
  };
  const bool cursorWasVisible = impl_->screen.cursorVisible;
  for (;;) {
    write(prompt);
    showCursor(true);
    std::string text;
    std::vector<EchoPosition> echoed;
    std::optional<TrapId> trapped;
    for (;;) {
      const KeyCode key = *impl_->fetch(true, WaitKind::Line);
      if (const auto trap = impl_->trapFor(key)) {
        // Only the first trap key of a line counts, and its action waits for Enter; a trap already
        // running is ignored.
        if (!trapped && !impl_->traps[static_cast<std::size_t>(*trap)].running) trapped = trap;
        continue;
      }
      if (key == key::Enter) break;
      const auto lock = impl_->changing();
      if (key == key::Backspace) {
        if (text.empty()) continue;
        text.pop_back();
        // `echoed` gains and loses an entry with each character of `text`, so it cannot be empty
        // here.
        const EchoPosition at = echoed.back();
        echoed.pop_back();
        impl_->screen.cursorRow = at.row;
        impl_->screen.cursorColumn = at.column;
        impl_->wrapPending = false;
        impl_->screen.at(at.row, at.column) = Cell{' ', impl_->foreground, impl_->background};
        continue;
      }
      // A Tab is part of the line (it separates items) and shows as a blank.
      const bool tab = key == key::Tab;
      // Codes above 255, such as mouse clicks, and characters past the length limit are dropped
      // without echo; Enter and Backspace were handled above, so a full line can still be ended or
      // corrected.
      if ((key < key::Space && !tab) || key > 255 || text.size() >= kMaxLineLength) continue;
      if (impl_->wrapPending) impl_->lineEnd();  // so the position noted is where the character goes
      echoed.push_back({impl_->screen.cursorRow, impl_->screen.cursorColumn});
      impl_->putChar(static_cast<std::uint8_t>(tab ? key::Space : key));
      text += static_cast<char>(key);
    }
    {
      const auto lock = impl_->changing();
      impl_->lineEnd();
      // Restored before the trap runs, so an action that leaves by throwing does not leave the
      // cursor as the line set it.
      impl_->screen.cursorVisible = cursorWasVisible;
    }
    if (trapped) {
      impl_->runTrap(*trapped);
      continue;  // the line typed with the trapped key is discarded
    }
    return text;
  }
}

std::vector<float> TextConsole::readNumbers(std::string_view prompt, int count) {
  for (;;) {
    const std::string line = readLine(prompt);
    if (auto numbers = parseNumberList(line, count)) return *numbers;
    writeLine("?Redo from start");
  }
}

TrapId TextConsole::armTrap(TrapKey key, std::function<void()> action) {
  impl_->traps.push_back(Trap{key, std::move(action)});
  // The id is the position in `traps`, so entries must not be removed or reordered.
  return static_cast<TrapId>(impl_->traps.size() - 1);
}

void TextConsole::setTrapEnabled(TrapId id, bool enabled) {
  if (id >= 0 && static_cast<std::size_t>(id) < impl_->traps.size()) {
    impl_->traps[static_cast<std::size_t>(id)].enabled = enabled;
  }
}

void TextConsole::disarmAllTraps() {
  // Disabled rather than removed, so that a running action's id stays valid.
  for (Trap& trap : impl_->traps) trap.enabled = false;
}

}  // namespace zo::platform
