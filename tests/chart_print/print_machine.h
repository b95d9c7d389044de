#pragma once
// A machine for printing tests: a console over a backend that hands out keys at chosen polls,
// reports a scripted sequence of printer status bytes, keeps virtual time and records events.
// Presenting costs nothing, so a whole page of polls stays fast. The printer ports lead to
// files in a fresh directory.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zo/platform/console_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::test {

struct OutOfPrintKeys {};

class PrintBackend : public platform::ConsoleBackend {
 public:
  // Poll number (from 1, counted over the whole test) -> the key that poll finds.
  std::map<long, platform::KeyCode> keysAtPoll;
  // Keys that end the next timed waits (pauses), in order.
  std::deque<platform::KeyCode> keysInPauses;
  // Status bytes reported by successive queries; the last one repeats.
  std::vector<int> statuses{platform::kPrinterReadyStatus};
  // Called at every timed wait, e.g. to look at the screen while a message shows.
  std::function<void()> onPause;

  static constexpr int kMostPauses = 10000;

  long polls = 0;
  int beeps = 0;
  int pauses = 0;
  double clock = 0;
  std::vector<int> statusQueries;  // the printer index of each query
  std::vector<std::pair<std::string, std::string>> events;

  void present(const platform::Screen&, const platform::GraphicsCanvas*, platform::WaitKind) override {}
  std::optional<platform::KeyCode> nextKey(std::chrono::milliseconds timeout, platform::WaitKind) override {
    if (timeout.count() < 0) throw OutOfPrintKeys{};
    if (timeout.count() == 0) {
      const auto key = keysAtPoll.find(++polls);
      if (key == keysAtPoll.end()) return std::nullopt;
      return key->second;
    }
    // A wait that never ends is a failure, not a hang.
    if (++pauses > kMostPauses) throw OutOfPrintKeys{};
    if (onPause) onPause();
    if (!keysInPauses.empty()) {
      const platform::KeyCode key = keysInPauses.front();
      keysInPauses.pop_front();
      return key;
    }
    clock += static_cast<double>(timeout.count()) / 1000.0;
    return std::nullopt;
  }
  void tone(int, double clockTicks) override { clock += clockTicks / 18.2; }
  void beep() override { ++beeps; }
  double now() override { return clock; }
  void sleepFor(double seconds) override { clock += seconds; }
  void event(std::string_view kind, std::string_view detail) override {
    events.emplace_back(std::string(kind), std::string(detail));
  }
  void suspend() override {}
  void resume() override {}
  void prepareForSwitch() override {}
  void shutdown() override {}
  std::optional<int> scriptedPrinterStatus(int printer) override {
    statusQueries.push_back(printer);
    const std::size_t i = std::min(statusQueries.size(), statuses.size()) - 1;
    return statuses[i];
  }

  int count(std::string_view kind) const {
    int n = 0;
    for (const auto& e : events) n += e.first == kind;
    return n;
  }
  std::vector<std::string> details(std::string_view kind) const {
    std::vector<std::string> all;
    for (const auto& e : events) {
      if (e.first == kind) all.push_back(e.second);
    }
    return all;
  }
};

class PrintMachine {
 public:
  PrintMachine() {
    dir_ = std::filesystem::temp_directory_path() /
           ("zo-chart-print-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("ZO201_LPT1", lpt1().c_str(), 1);
    setenv("ZO201_LPT2", lpt2().c_str(), 1);
    auto owned = std::make_unique<PrintBackend>();
    backend = owned.get();
    console = std::make_unique<platform::TextConsole>(std::move(owned));
    machine = std::make_unique<platform::Machine>(platform::Machine{*console, canvas, 0});
  }
  ~PrintMachine() {
    unsetenv("ZO201_LPT1");
    unsetenv("ZO201_LPT2");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PrintMachine(const PrintMachine&) = delete;
  PrintMachine& operator=(const PrintMachine&) = delete;

  std::filesystem::path lpt1() const { return dir_ / "lpt1.prn"; }
  std::filesystem::path lpt2() const { return dir_ / "lpt2.prn"; }
  const std::filesystem::path& dir() const { return dir_; }

  static std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  platform::GraphicsCanvas canvas;  // the screen
  PrintBackend* backend = nullptr;
  std::unique_ptr<platform::TextConsole> console;
  std::unique_ptr<platform::Machine> machine;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;
};

}  // namespace zo::test
