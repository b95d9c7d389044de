#include "zo/platform/headless_backend.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_script.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/trace_format.h"

namespace zo::platform {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string formatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

class HeadlessBackend : public ConsoleBackend {
 public:
  explicit HeadlessBackend(const HeadlessSettings& settings)
      : position_(settings.keysTaken),
        // A clock that is not a number would never reach a pause's end: the program would hang.
        clock_(std::isfinite(settings.clock) ? settings.clock : 0),
        snapshotDir_(settings.snapshotDir) {
    if (!settings.keysFile.empty()) {
      try {
        script_ = parseKeyScript(readKeyScriptFile(settings.keysFile));
      } catch (const KeyScriptError& error) {
        throw PlatformError("read key script", settings.keysFile.string(), error.what());
      }
    }
    if (position_ > script_.size()) position_ = script_.size();
    readPrinterStatus(settings.printerStatus);
    if (!settings.traceFile.empty()) {
      trace_.open(settings.traceFile, std::ios::app | std::ios::binary);
      if (!trace_) throw PlatformError("open trace", settings.traceFile.string(), "cannot be written");
    }
    applyDirectives();
  }

  void present(const Screen& screen, const GraphicsCanvas* canvas, WaitKind why) override {
    settleQuietLooks();
    canvas_ = canvas;
    if (why == WaitKind::Poll) {
      // A program that polls in a loop presents before every look; the screen is copied only
      // when a poll ends up writing it (the look that finds the user waiting).
      polled_ = &screen;
      return;
    }
    polled_ = nullptr;
    if (trace_.is_open()) shown_ = screen;  // only a trace shows it
    quietPolls_ = 0;
    writeScreen(why);
  }

  std::optional<KeyCode> nextKey(std::chrono::milliseconds timeout, WaitKind why) override {
    settleQuietLooks();
    for (;;) {
      // A directive takes effect when the program asks for the key after it.
      applyDirectives();
      if (position_ < script_.size() && script_[position_].kind == ScriptItem::Kind::Key) {
        const KeyCode key = script_[position_++].key;
        userWaitingSince_.reset();
        quietPolls_ = 0;
        writeLine("event key " + std::to_string(key));
        return key;
      }
      // The user is waiting: an <Idle> mark, or the script has run out.
      if (!userWaitingSince_) userWaitingSince_ = clock_;
      if (timeout.count() < 0) {
        userReturns();
        continue;
      }
      if (timeout.count() > 0) {
        // One timed wait always runs its course; a program still waiting after the limit
        // (a retry loop with pauses) has waited long enough.
        if (clock_ - *userWaitingSince_ >= kIdleSecondsLimit) {
          userReturns();
          continue;
        }
        clock_ += static_cast<double>(timeout.count()) / 1000.0;
        return std::nullopt;
      }
      if (++quietPolls_ >= kIdlePollLimit || clock_ - *userWaitingSince_ >= kIdleSecondsLimit) {
        writeScreen(WaitKind::Poll);
        userReturns();
      } else if (why == WaitKind::Poll) {
        // Until the look that reaches the limit, the looks that follow would find this same
        // nothing: the console answers them by itself, and they are counted when settled.
        grantQuietLooks(static_cast<std::uint32_t>(kIdlePollLimit - 1 - quietPolls_));
      }
      return std::nullopt;
    }
  }

  void tone(int frequencyHz, double clockTicks) override {
    settleQuietLooks();
    writeLine("event tone " + std::to_string(frequencyHz) + " " + formatNumber(clockTicks));
    clock_ += clockTicks / 18.2;
    quietPolls_ = 0;
  }
  void beep() override {
    settleQuietLooks();
    writeLine("event beep");
    quietPolls_ = 0;
  }
  double now() override { return clock_; }
  void sleepFor(double seconds) override {
    settleQuietLooks();
    if (seconds > 0) clock_ += seconds;
    quietPolls_ = 0;
  }

  void event(std::string_view kind, std::string_view detail) override {
    settleQuietLooks();
    quietPolls_ = 0;
    if (kind == event_kind::kPrinterWrite) {
      // A print sends many small writes: one line for each run of them.
      pendingPrinterBytes_ += std::strtoll(std::string(detail).c_str(), nullptr, 10);
      return;
    }
    writeLine("event " + std::string(kind) + (detail.empty() ? "" : " " + std::string(detail)));
  }

  void suspend() override {}
  void resume() override {}

  void prepareForSwitch() override {
    settleQuietLooks();
    setenv("ZO201_KEYS_POS", std::to_string(position_).c_str(), 1);
    setenv("ZO201_CLOCK", formatNumber(clock_).c_str(), 1);
    setenv("ZO201_PRINTER_STATUS", printerStatusText().c_str(), 1);
    flushPrinterWrites();
    trace_.flush();
  }
  void shutdown() override {
    settleQuietLooks();
    flushPrinterWrites();
    trace_.flush();
  }

  std::optional<int> scriptedPrinterStatus(int printer) override {
    if (printer < 0 || printer > 1) return kPrinterFaultStatus;
    return printerFault_[static_cast<std::size_t>(printer)] ? kPrinterFaultStatus : kPrinterReadyStatus;
  }
  bool shellHasKeyboard() const override { return false; }
  QuietLooks* quietLooks() override { return &quiet_; }

 private:
  // The wait the user was sitting out is over: an <Idle> mark is used up; with no keys left
  // the session ends.
  void userReturns() {
    userWaitingSince_.reset();
    quietPolls_ = 0;
    if (position_ < script_.size()) {
      ++position_;  // the <Idle>
      return;
    }
    writeLine("event end-of-script");
    flushPrinterWrites();
    trace_.flush();
    throw ProgramEnd{kEndOfScriptStatus};
  }

  // Each look the console answered by itself stands for one that found nothing.
  void settleQuietLooks() {
    quietPolls_ += static_cast<int>(granted_ - quiet_.left);
    granted_ = quiet_.left = 0;
  }
  void grantQuietLooks(std::uint32_t looks) { granted_ = quiet_.left = looks; }

  void applyDirectives() {
    while (position_ < script_.size() && script_[position_].kind == ScriptItem::Kind::Printer) {
      const ScriptItem& item = script_[position_++];
      printerFault_[static_cast<std::size_t>(item.printer - 1)] = item.printerFault;
      writeLine("event printer-status " + std::to_string(item.printer) +
                (item.printerFault ? " fault" : " ready"));
    }
  }

  void readPrinterStatus(const std::string& text) {
    std::istringstream in(text);
    std::string entry;
    while (std::getline(in, entry, ',')) {
      const std::size_t equals = entry.find('=');
      if (equals == std::string::npos) continue;
      const std::string port = entry.substr(0, equals);
      const std::string state = entry.substr(equals + 1);
      if (port == "1" || port == "2") printerFault_[port == "1" ? 0 : 1] = state == "fault";
    }
  }
  std::string printerStatusText() const {
    return std::string("1=") + (printerFault_[0] ? "fault" : "ready") +
           ",2=" + (printerFault_[1] ? "fault" : "ready");
  }

  void writeScreen(WaitKind why) {
    flushPrinterWrites();
    if (canvas_) {
      std::string line = "screen wait=" + std::string(waitKindName(why)) + " graphics";
      if (!snapshotDir_.empty() && (!snapshotGeneration_ || *snapshotGeneration_ != canvas_->generation())) {
        snapshotGeneration_ = canvas_->generation();
        const std::filesystem::path path = nextSnapshotPath();
        if (writeCanvasPng(*canvas_, path)) {
          writeLine("event canvas " + path.string());
          lastSnapshot_ = path.string();
        } else {
          writeLine("event canvas-failed " + path.string());
        }
      }
      writeLine(line + " " + (lastSnapshot_.empty() ? "none" : lastSnapshot_));
      written_.reset();
      return;
    }
    // Without a trace no screen is formatted, nor kept to be compared with the next.
    if (!trace_.is_open()) {
      polled_ = nullptr;
      return;
    }
    if (polled_) {
      shown_ = *polled_;
      polled_ = nullptr;
    }
    if (written_ && *written_ == shown_) {
      writeLine("screen wait=" + std::string(waitKindName(why)) + " unchanged");
      return;
    }
    written_ = shown_;
    write(formatTraceScreen(shown_, why));
  }

  std::filesystem::path nextSnapshotPath() {
    std::error_code error;
    std::filesystem::create_directories(snapshotDir_, error);
    for (;;) {
      char name[32];
      std::snprintf(name, sizeof name, "canvas-%04d.png", ++snapshotNumber_);
      std::filesystem::path path = snapshotDir_ / name;
      if (!std::filesystem::exists(path, error)) return path;
    }
  }

  void flushPrinterWrites() {
    if (pendingPrinterBytes_ == 0) return;
    const long long bytes = pendingPrinterBytes_;
    pendingPrinterBytes_ = 0;
    writeLine("event " + std::string(event_kind::kPrinterWrite) + " " + std::to_string(bytes));
  }

  void writeLine(const std::string& line) {
    if (line.rfind("event printer-write", 0) != 0) flushPrinterWrites();
    write(line + "\n");
  }
  void write(const std::string& text) {
    if (!trace_.is_open()) return;
    trace_ << text;
    trace_.flush();
  }

  std::vector<ScriptItem> script_;
  std::size_t position_ = 0;
  double clock_ = 0;
  std::optional<double> userWaitingSince_;
  int quietPolls_ = 0;
  QuietLooks quiet_;
  std::uint32_t granted_ = 0;  // quiet_.left when it was last granted
  bool printerFault_[2] = {false, false};
  std::ofstream trace_;
  Screen shown_;
  const Screen* polled_ = nullptr;  // presented by the last poll, not yet copied into shown_
  const GraphicsCanvas* canvas_ = nullptr;
  std::optional<Screen> written_;
  std::filesystem::path snapshotDir_;
  int snapshotNumber_ = 0;
  std::optional<std::uint64_t> snapshotGeneration_;
  std::string lastSnapshot_;
  long long pendingPrinterBytes_ = 0;
};

}  // namespace

HeadlessSettings headlessSettingsFromEnvironment() {
  HeadlessSettings settings;
  settings.keysFile = environment("ZO201_KEYS");
  settings.traceFile = environment("ZO201_TRACE");
  settings.snapshotDir = environment("ZO201_SNAPSHOTS");
  settings.printerStatus = environment("ZO201_PRINTER_STATUS");
  settings.keysTaken =
      static_cast<std::size_t>(std::strtoull(environment("ZO201_KEYS_POS").c_str(), nullptr, 10));
  settings.clock = std::strtod(environment("ZO201_CLOCK").c_str(), nullptr);
  return settings;
}

std::unique_ptr<ConsoleBackend> makeHeadlessBackend(const HeadlessSettings& settings) {
  return std::make_unique<HeadlessBackend>(settings);
}

}  // namespace zo::platform
