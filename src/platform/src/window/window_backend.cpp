/*
 * Runs the program's console in a window that a separate display process owns, reached over a
 * socket. The constructor takes over the socket of the program before, or starts the display and
 * waits for its Ready. Pictures, tones and requests go out through send; receive sorts what comes
 * back into a queue of keys and one of answers, so waiting for an answer loses no key. Typed and
 * scripted keys both reach the program through deliver. At the end prepareForSwitch leaves the
 * display running for the next program, while shutdown closes it.
 */
#include "window/window_backend.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process/process_signals.h"
#include "process/sibling_program.h"
#include "process/typed_ahead.h"
#include "window/display_protocol.h"
#include "window/display_server.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/key_script.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"

namespace zo::platform {
namespace window {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Handed to the next program across a switch: the socket to the display process and its id.
constexpr char kFdVariable[] = "ZO201_WINDOW_FD";
constexpr char kPidVariable[] = "ZO201_WINDOW_PID";
constexpr char kShotsVariable[] = "ZO201_WINDOW_SHOTS";

constexpr milliseconds kStartLimit{20000};   // for the window to open
constexpr milliseconds kAnswerLimit{10000};  // for a shot or a scripted key
constexpr milliseconds kCloseLimit{3000};    // for the window to close at the end
// In seconds; tone cuts longer requests to this, since the program sleeps for the whole length.
constexpr double kLongestTone = 5.0;
constexpr KeyCode kCtrlC = 3;
constexpr double kScriptPollSeconds = 2.0;  // polls after the key script ran out, before the end

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class WindowBackend final : public ConsoleBackend {
 public:
  // The script is read first, so an unreadable one is reported before any window opens. The two
  // variables are removed once read, so that programs started later do not take the numbers for
  // their own.
  WindowBackend() : start_(Clock::now()) {
    loadKeyScript();
    const std::string fdText = environment(kFdVariable);
    ::unsetenv(kFdVariable);
    const std::string pidText = environment(kPidVariable);
    ::unsetenv(kPidVariable);
    const std::vector<TypedKey> typedAhead = takeTypedAhead();
    if (!fdText.empty()) {
      const int fd = std::atoi(fdText.c_str());
      // The number may name a descriptor that is closed or is something else by now; in that case
      // a new display is started.
      if (isSocket(fd)) {
        fd_ = fd;
        display_ = static_cast<pid_t>(std::atol(pidText.c_str()));
        // The program before cleared this flag to get the socket across the exec. It is set again
        // so that other programs started from here do not inherit the socket and hold it open.
        setCloseOnExec(fd_, true);
        for (const TypedKey& key : typedAhead) {
          const LockStates locks = key.locks.value_or(LockStates{});
          keys_.push_back(KeyReport{key.code, locks.capsLock, locks.numLock});
        }
        return;
      }
    }
    startDisplay();
  }

  ~WindowBackend() override {
    if (state_ == State::Switching) return;  // the exec hands the socket on
    shutdown();
  }

  void present(const Screen& screen, const GraphicsCanvas* canvas, WaitKind why) override {
    if (canvas != nullptr) {
      // A canvas is 640 x 350 = 224000 bytes, so it is sent only when its generation has changed
      // or text was showing. The pixel count serves as the byte count, which requires one byte per
      // pixel.
      if (!showingCanvas_ || canvas->generation() != canvasGeneration_) {
        const auto& pixels = canvas->pixels();
        send(MessageType::ShowCanvas,
             std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
        showingCanvas_ = true;
        canvasGeneration_ = canvas->generation();
      }
    } else if (showingCanvas_ || !sentScreen_ || *sentScreen_ != screen) {
      // sentScreen_ keeps the last text even while a canvas shows, so coming back from a canvas
      // sends the screen again although it may be equal.
      send(MessageType::ShowText, encodeScreen(screen));
      sentScreen_ = screen;
      showingCanvas_ = false;
    }
    // Polls take no shot, otherwise a program that polls in a loop would write a picture on every
    // round. The shot follows the picture through the same socket, so the display has received the
    // new picture first.
    if (!shotDir_.empty() && why != WaitKind::Poll) takeShot();
  }

  std::optional<KeyCode> nextKey(milliseconds timeout, WaitKind) override {
    // Nothing from the script does not end the call: the normal wait below still runs, so a closed
    // window is noticed during a script too.
    if (auto key = scriptedKey(timeout)) return deliver(*key);
    const std::optional<Clock::time_point> deadline =
        timeout.count() < 0 ? std::nullopt : std::optional<Clock::time_point>(Clock::now() + timeout);
    for (;;) {
      if (!keys_.empty()) {
        const KeyReport key = keys_.front();
        keys_.pop_front();
        return deliver(key);
      }
      // Without a deadline this stays negative, which means no limit. A rest below a millisecond
      // is rounded up, so the loop does not spin, and a passed deadline becomes 0, as a negative
      // value would wait for ever.
      milliseconds wait{-1};
      if (deadline)
        wait = std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(*deadline - Clock::now()));
      // receive may take a message that is no key, so only a round that brought nothing can end
      // the wait. Even with a timeout of 0, messages already in the socket are taken first.
      if (!receive(wait) && deadline && Clock::now() >= *deadline) return std::nullopt;
    }
  }

  void tone(int frequencyHz, double clockTicks) override {
    // The PC clock ticks 18.2 times a second: 9.1 ticks are half a second, sent as 500 ms, and
    // anything above 91 ticks is cut to 5 seconds.
    const double seconds = std::clamp(clockTicks / 18.2, 0.0, kLongestTone);
    send(MessageType::Tone,
         encodeInts({frequencyHz, static_cast<std::int32_t>(std::lround(seconds * 1000))}));
    // The program waits while the tone sounds, as on the PC; keys typed meanwhile wait in the socket.
    sleepFor(seconds);
  }
  void beep() override { send(MessageType::Beep); }

  double now() override { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  void sleepFor(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }

  void event(std::string_view, std::string_view) override {}
  // A shell command runs beside the window, which keeps its picture.
  void suspend() override {}
  void resume() override {}

  void prepareForSwitch() override {
    if (fd_ < 0) return;
    // Without this the exec would close the socket, and the next program would find no display to
    // take over.
    setCloseOnExec(fd_, false);
    ::setenv(kFdVariable, std::to_string(fd_).c_str(), 1);
    ::setenv(kPidVariable, std::to_string(display_).c_str(), 1);
    // The next program goes on in the script where this one stopped, instead of playing it from
    // the start.
    if (scripted_) ::setenv("ZO201_KEYS_POS", std::to_string(position_).c_str(), 1);
    // Keys the display sent that this program never came to go on to the next.
    std::vector<TypedKey> typedAhead;
    for (const KeyReport& key : keys_)
      typedAhead.push_back(TypedKey{key.code, LockStates{key.capsLock, key.numLock}});
    handOnTypedAhead(typedAhead);
    // From here on the destructor must leave the socket alone, or it would close the window that
    // the next program needs.
    state_ = State::Switching;
  }

  void shutdown() override {
    // May be called more than once: the destructor calls it again after an explicit call and
    // returns here.
    if (state_ == State::Ended || fd_ < 0) return;
    state_ = State::Ended;
    sendMessage(fd_, MessageType::Close);
    ::close(fd_);
    fd_ = -1;
    // The window is gone when the program ends, so the desktop never shows a stale one.
    if (display_ > 0) {
      // An exec keeps the process id, so the display is still a child of this process after a
      // switch and can be collected here. waitpid gives 0 while it runs; any other result ends the
      // loop, and after kCloseLimit the program ends regardless.
      const auto deadline = Clock::now() + kCloseLimit;
      int status = 0;
      while (::waitpid(display_, &status, WNOHANG) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    }
  }

  void setMouseReporting(bool on) override { send(MessageType::Mouse, std::string(1, on ? '\1' : '\0')); }
  std::optional<LockStates> lockStates() const override { return locks_; }
  bool shellHasKeyboard() const override { return !scripted_; }

 private:
  // Running becomes Switching in prepareForSwitch, and Ended in shutdown or when the display fails
  // to start. Once Ended, send does nothing.
  enum class State { Running, Switching, Ended };

  void startDisplay() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      throw PlatformError("open", "window", std::strerror(errno));
    // Looked up before the fork, so that a missing display program gives a clear message here and
    // not just a child that exits.
    const std::optional<std::filesystem::path> displayProgram = siblingExecutable(kDisplayProgram);
    if (!displayProgram || ::access(displayProgram->c_str(), X_OK) != 0)
      throw PlatformError("open", "window",
                          std::string(kDisplayProgram) + " is not installed beside this program");
    const pid_t child = ::fork();
    if (child < 0) {
      // Kept before the calls to close, which may change errno.
      const int error = errno;
      ::close(ends[0]);
      ::close(ends[1]);
      throw PlatformError("open", "window", std::strerror(error));
    }
    if (child == 0) {
      // The display program beside this one; only it links the window and sound libraries,
      // so the programs start without loading them.
      giveChildPlainSignals();
      ::close(ends[0]);
      // Both ends were made close-on-exec; only this one may pass into the display program.
      setCloseOnExec(ends[1], false);
      ::setenv(kServeVariable, std::to_string(ends[1]).c_str(), 1);
      const int nothing = ::open("/dev/null", O_RDWR);
      if (nothing >= 0) {
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);  // the audio libraries talk there when no device is found
      }
      char name[] = "zo201-window";
      char* argv[] = {name, nullptr};
      ::execv(displayProgram->c_str(), argv);
      // Reached only if the exec failed. _exit skips the exit handlers and the output buffers
      // copied from the parent, which would otherwise run or be written twice.
      _exit(127);
    }
    ::close(ends[1]);
    // The parent has closed its copy of the other end, so if the child exits the socket reads as
    // closed and the loop below need not wait out the limit.
    fd_ = ends[0];
    display_ = child;
    const auto deadline = Clock::now() + kStartLimit;
    for (;;) {
      bool closed = false;
      // Worked out anew each round, so messages passed over do not lengthen the wait. It is held
      // at 0 or more, because a negative timeout means for ever.
      const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
      std::optional<Message> message = receiveMessage(fd_, std::max(left, milliseconds{0}), closed);
      if (message && message->type == MessageType::Ready) return;
      if (message && message->type != MessageType::Failed) continue;
      // A Failed message carries its reason as payload; the other two cases are a closed socket
      // and a passed deadline. As the constructor is about to throw, no destructor will run, so
      // the socket and the child are disposed of here.
      const std::string reason = message  ? message->payload
                                 : closed ? std::string("the display process ended")
                                          : std::string("no answer from the display process");
      ::close(fd_);
      fd_ = -1;
      ::kill(display_, SIGTERM);
      ::waitpid(display_, nullptr, 0);
      state_ = State::Ended;
      throw PlatformError("open", "window", reason);
    }
  }

  void send(MessageType type, std::string_view payload = {}) {
    // Drawing or sound after the end is dropped silently; a display that vanishes while the
    // program runs is an error.
    if (fd_ < 0 || state_ == State::Ended) return;
    if (!sendMessage(fd_, type, payload))
      throw PlatformError("show", "window", "the display process has ended");
  }

  // Takes one message from the display, waiting at most `wait`; false when none came.
  bool receive(milliseconds wait) {
    if (fd_ < 0) throw ProgramEnd{0};
    bool closed = false;
    std::optional<Message> message = receiveMessage(fd_, wait, closed);
    // A lost socket is an error, whereas the Closed message below is the user's wish and ends the
    // program with status 0.
    if (closed) throw PlatformError("read keys", "window", "the display process has ended");
    if (!message) return false;
    if (message->type == MessageType::Key) keys_.push_back(decodeKey(message->payload));
    if (message->type == MessageType::Closed) throw ProgramEnd{0};  // the user closed the window
    if (message->type == MessageType::ShotDone || message->type == MessageType::PressDone)
      answers_.push_back(message->type);
    return true;
  }

  // Waits for the display's answer of `type`; keys that come first are kept in order.
  void awaitAnswer(MessageType type) {
    // Set once, so a stream of keys cannot put off the limit. An answer of another type stays in
    // the queue for whoever waits for it.
    const auto deadline = Clock::now() + kAnswerLimit;
    for (;;) {
      for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        if (*it == type) {
          answers_.erase(it);
          return;
        }
      }
      const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) throw PlatformError("show", "window", "no answer from the display process");
      receive(left);
    }
  }

  std::optional<KeyCode> deliver(const KeyReport& key) {
    // Updated on delivery and not on arrival, so lockStates belongs to the key the program got
    // last and not to one still queued.
    locks_ = LockStates{key.capsLock, key.numLock};
    // 130 is the shell's usual status for a program ended by Ctrl+C, 128 plus the signal number 2.
    if (key.code == kCtrlC) throw ProgramEnd{130};
    return key.code;
  }

  void takeShot() {
    std::error_code error;
    std::filesystem::create_directories(shotDir_, error);
    std::filesystem::path path;
    // Takes the first free number, so shots of several programs in one directory follow on: with
    // 0001 and 0002 there, the next is 0003. An error in the check counts as not existing, which
    // ends the search.
    for (int number = 1;; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "shot-%04d.png", number);
      path = shotDir_ / name;
      if (!std::filesystem::exists(path, error)) break;
    }
    send(MessageType::Shot, path.string());
    // The wait matters for the numbering too: before the file is written, the next search would
    // find the same name free.
    awaitAnswer(MessageType::ShotDone);
  }

  // --- a key script played in the window (ZO201_KEYS): each key goes through the window's own
  // key handling, as the same press from the keyboard would ---
  void loadKeyScript() {
    const std::string file = environment("ZO201_KEYS");
    shotDir_ = environment(kShotsVariable);
    if (file.empty()) return;
    try {
      script_ = parseKeyScript(readKeyScriptFile(file));
    } catch (const KeyScriptError& error) {
      throw PlatformError("read key script", file, error.what());
    }
    scripted_ = true;
    position_ = static_cast<std::size_t>(std::strtoull(environment("ZO201_KEYS_POS").c_str(), nullptr, 10));
    // Keeps a position beyond the script within bounds; it then counts as played to the end.
    if (position_ > script_.size()) position_ = script_.size();
  }

  std::optional<KeyReport> scriptedKey(milliseconds timeout) {
    if (!scripted_) return std::nullopt;
    for (;;) {
      // A played press puts its key in the queue, and the next round returns it from here. A press
      // that gave no key simply leads on to the next item.
      if (!keys_.empty()) {
        const KeyReport key = keys_.front();
        keys_.pop_front();
        return key;
      }
      while (position_ < script_.size() && script_[position_].kind == ScriptItem::Kind::Printer) ++position_;
      if (position_ < script_.size() && script_[position_].kind == ScriptItem::Kind::Idle) {
        // The user waits: a poll does not see the keys after it, until the program waits itself
        // or has polled long enough.
        if (timeout.count() == 0 && ++idlePolls_ < kIdlePollLimit) return std::nullopt;
        // Reached by the poll that makes up kIdlePollLimit, or at once by a call with any other
        // timeout. The count starts afresh for the next pause.
        idlePolls_ = 0;
        ++position_;
        continue;
      }
      if (position_ >= script_.size()) {
        // A wait without limit could never end now, so the program ends. Polls go on for
        // kScriptPollSeconds, counted from the first call that found the script used up, which
        // lets a program finish what it does between polls.
        if (timeout.count() < 0) throw ProgramEnd{kEndOfScriptStatus};
        if (!scriptEnded_) scriptEnded_ = Clock::now();
        if (Clock::now() - *scriptEnded_ > std::chrono::duration<double>(kScriptPollSeconds))
          throw ProgramEnd{kEndOfScriptStatus};
        return std::nullopt;
      }
      send(MessageType::Press, encodeInts({script_[position_++].key}));
      awaitAnswer(MessageType::PressDone);
    }
  }

  int fd_ = -1;
  // From fork or, after a switch, from kPidVariable. shutdown waits only for a positive id, since
  // waitpid takes 0 and -1 as any of several children.
  pid_t display_ = -1;
  State state_ = State::Running;
  Clock::time_point start_;
  // Keys not yet delivered, whether typed, played by a script or handed on by the program before;
  // prepareForSwitch passes on what is left.
  std::deque<KeyReport> keys_;
  std::deque<MessageType> answers_;
  std::optional<LockStates> locks_;
  std::optional<Screen> sentScreen_;
  bool showingCanvas_ = false;
  // Means something only while showingCanvas_ is true.
  std::uint64_t canvasGeneration_ = 0;
  std::filesystem::path shotDir_;

  bool scripted_ = false;
  std::vector<ScriptItem> script_;
  std::size_t position_ = 0;
  int idlePolls_ = 0;
  std::optional<Clock::time_point> scriptEnded_;
};

}  // namespace
}  // namespace window

std::unique_ptr<ConsoleBackend> makeWindowBackend() { return std::make_unique<window::WindowBackend>(); }

}  // namespace zo::platform
