#pragma once
// A console backend for unit tests: plays a fixed list of keys, keeps the screen as it was
// when each key was taken, and records tones and beeps. Running out of keys throws, so a
// test never hangs.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zo/platform/console_backend.h"
#include "zo/platform/text_console.h"

namespace zo::testing {

struct OutOfKeys {};

struct ToneEvent {
  int frequencyHz;
  double clockTicks;
  std::size_t keysTaken;  // how many keys had been taken when it sounded
};

class ScriptedBackend : public platform::ConsoleBackend {
 public:
  explicit ScriptedBackend(std::vector<platform::KeyCode> keys) : keys_(keys.begin(), keys.end()) {}

  void watch(const platform::TextConsole* console) { console_ = console; }

  void present(const platform::Screen&, const platform::GraphicsCanvas*, platform::WaitKind) override {}

  std::optional<platform::KeyCode> nextKey(std::chrono::milliseconds timeout, platform::WaitKind) override {
    if (keys_.empty()) {
      if (timeout.count() < 0 || ++emptyLooks_ > 100000) throw OutOfKeys{};
      return std::nullopt;
    }
    emptyLooks_ = 0;
    if (console_ != nullptr) screensAtKeys.push_back(console_->screen());
    const platform::KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void tone(int frequencyHz, double clockTicks) override {
    tones.push_back({frequencyHz, clockTicks, screensAtKeys.size()});
  }
  void beep() override { ++beeps; }
  double now() override { return virtualTime_; }
  void sleepFor(double seconds) override { virtualTime_ += seconds; }
  void event(std::string_view kind, std::string_view detail) override {
    events.push_back(std::string(kind) + ": " + std::string(detail));
  }
  void suspend() override {}
  void resume() override {}
  void prepareForSwitch() override {}
  void shutdown() override {}

  std::size_t keysLeft() const { return keys_.size(); }

  std::vector<platform::Screen> screensAtKeys;  // the screen as the user saw it at each key
  std::vector<ToneEvent> tones;
  int beeps = 0;
  std::vector<std::string> events;

 private:
  std::deque<platform::KeyCode> keys_;
  const platform::TextConsole* console_ = nullptr;
  long emptyLooks_ = 0;
  double virtualTime_ = 0;
};

// A console over a scripted backend.
struct ScriptedConsole {
  explicit ScriptedConsole(std::vector<platform::KeyCode> keys)
      : backend(new ScriptedBackend(std::move(keys))),
        console(std::unique_ptr<platform::ConsoleBackend>(backend)) {
    backend->watch(&console);
  }
  ScriptedBackend* backend;  // owned by the console
  platform::TextConsole console;
};

// The characters of one screen row from `column` on, `count` of them.
inline std::string rowText(const platform::Screen& screen, int row, int column = 1,
                           int count = platform::kColumns) {
  std::string text;
  for (int c = column; c < column + count && c <= platform::kColumns; ++c) {
    text += static_cast<char>(screen.at(row, c).ch);
  }
  return text;
}

}  // namespace zo::testing
