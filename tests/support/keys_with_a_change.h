#pragma once
// The in-memory console backend with another program's change made the moment the user's
// key `when` is taken (once): a test of what a program does when a file it read changes
// before it writes.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "fake_backend.h"

namespace zo::test {

class KeysWithAChange : public FakeBackend {
 public:
  KeysWithAChange(Record& record, platform::KeyCode when, std::function<void()> change)
      : FakeBackend(record), when_(when), change_(std::move(change)) {}
  std::optional<platform::KeyCode> nextKey(std::chrono::milliseconds timeout, platform::WaitKind why) override {
    const std::optional<platform::KeyCode> key = FakeBackend::nextKey(timeout, why);
    if (key == when_ && change_) std::exchange(change_, nullptr)();
    return key;
  }

 private:
  platform::KeyCode when_;
  std::function<void()> change_;
};

// Works in `dir` while it lives.
class WorkingIn {
 public:
  explicit WorkingIn(const std::filesystem::path& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingIn() { std::filesystem::current_path(before_); }
  WorkingIn(const WorkingIn&) = delete;
  WorkingIn& operator=(const WorkingIn&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace zo::test
