#pragma once
// An in-memory console backend for tests of anything that uses a TextConsole: keys are
// given as a list, every present, tone, beep and event is recorded, and time is virtual.
// A blocking wait with no keys left throws OutOfKeys, and so does a program that keeps looking
// for keys long after the last one, so a test never hangs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zo/platform/console_backend.h"
#include "zo/platform/screen.h"

namespace zo::test {

struct OutOfKeys {};

class FakeBackend : public platform::ConsoleBackend {
 public:
  struct Record {
    std::vector<std::pair<platform::WaitKind, platform::Screen>> presents;
    std::vector<std::pair<int, double>> tones;  // frequency, clock ticks
    int beeps = 0;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<platform::WaitKind> keyRequests;  // the wait kind of every key taken
    // The screen as the user saw it when each key was taken: the console presents the screen
    // before every wait, so it is the last one presented.
    std::vector<platform::Screen> screensAtKeys;
    std::vector<std::size_t> keysTakenAtTones;  // how many keys had been taken at each tone
    double clock = 0;
    int suspends = 0, resumes = 0;
  };

  // The record outlives the backend (the console owns the backend), so tests keep a pointer.
  explicit FakeBackend(Record& record) : record_(record) {}

  void addKeys(std::initializer_list<platform::KeyCode> keys) {
    for (platform::KeyCode key : keys) keys_.push_back(key);
  }
  void addKeys(const std::vector<platform::KeyCode>& keys) {
    for (platform::KeyCode key : keys) keys_.push_back(key);
  }
  void addText(std::string_view text) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  }
  // Keys pressed in these lock states (the other keys' lock states are unknown, as a terminal's).
  void addKeysWithLocks(std::initializer_list<platform::KeyCode> keys, platform::LockStates locks) {
    for (platform::KeyCode key : keys) {
      keys_.push_back(key);
      keyLocks_[keys_.size() - 1 + taken_] = locks;
    }
  }
  // A poll at this point finds nothing (the user has not typed yet); blocking waits skip it.
  void addGap() { keys_.push_back(std::nullopt); }

  // Keys not taken yet (gaps not counted).
  std::size_t keysLeft() const {
    return static_cast<std::size_t>(
        std::count_if(keys_.begin(), keys_.end(), [](const auto& key) { return key.has_value(); }));
  }

  // Looks that find nothing after the last key before the program counts as stuck.
  static constexpr long kMostEmptyLooks = 100000;

  void present(const platform::Screen& screen, const platform::GraphicsCanvas*,
               platform::WaitKind why) override {
    record_.presents.emplace_back(why, screen);
  }
  std::optional<platform::KeyCode> nextKey(std::chrono::milliseconds timeout,
                                           platform::WaitKind why) override {
    const bool block = timeout.count() < 0;
    while (!keys_.empty() && !keys_.front()) {
      keys_.pop_front();
      ++taken_;
      if (!block) return std::nullopt;
    }
    if (keys_.empty()) {
      if (block || ++emptyLooks_ > kMostEmptyLooks) throw OutOfKeys{};
      record_.clock += static_cast<double>(timeout.count()) / 1000.0;
      return std::nullopt;
    }
    emptyLooks_ = 0;
    const platform::KeyCode key = *keys_.front();
    keys_.pop_front();
    const auto locks = keyLocks_.find(taken_++);
    lastLocks_ = locks == keyLocks_.end() ? std::nullopt : std::optional<platform::LockStates>(locks->second);
    record_.keyRequests.push_back(why);
    record_.screensAtKeys.push_back(record_.presents.empty() ? platform::Screen{}
                                                             : record_.presents.back().second);
    return key;
  }
  void tone(int frequencyHz, double clockTicks) override {
    record_.tones.emplace_back(frequencyHz, clockTicks);
    record_.keysTakenAtTones.push_back(record_.keyRequests.size());
    record_.clock += clockTicks / 18.2;
  }
  void beep() override { ++record_.beeps; }
  double now() override { return record_.clock; }
  void sleepFor(double seconds) override { record_.clock += seconds; }
  void event(std::string_view kind, std::string_view detail) override {
    record_.events.emplace_back(std::string(kind), std::string(detail));
  }
  void suspend() override { ++record_.suspends; }
  void resume() override { ++record_.resumes; }
  void prepareForSwitch() override {}
  void shutdown() override {}
  std::optional<platform::LockStates> lockStates() const override { return lastLocks_; }

 private:
  Record& record_;
  std::deque<std::optional<platform::KeyCode>> keys_;
  long emptyLooks_ = 0;
  std::size_t taken_ = 0;                                 // keys and gaps taken so far
  std::map<std::size_t, platform::LockStates> keyLocks_;  // by position among all keys and gaps
  std::optional<platform::LockStates> lastLocks_;
};

}  // namespace zo::test
