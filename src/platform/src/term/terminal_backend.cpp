#include "term/terminal_backend.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process/typed_ahead.h"
#include "term/canvas_output.h"
#include "term/cursor_style.h"
#include "term/frame_renderer.h"
#include "term/key_parser.h"
#include "term/live_frame_follower.h"
#include "term/look_clock.h"
#include "term/palette.h"
#include "term/terminal_guard.h"
#include "term/terminal_query.h"
#include "term/tty_device.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/protocol_choice.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform {
namespace term {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set by a program that hands the terminal to the next one: that one finds the alternate
// screen already on and the last picture on it, and draws over it without clearing.
constexpr char kContinueVariable[] = "ZO201_TERM_CONTINUE";
// The cursor's style as the user had it before the first program (a DECSCUSR number), or
// "none" when the terminal did not say: the next program gives it back.
constexpr char kCursorStyleVariable[] = "ZO201_TERM_CURSOR";

// What the program writes between waits reaches the terminal this often at most, and at the
// latest this long after it was written.
constexpr std::chrono::microseconds kFrameTime{16667};
constexpr int kMinimumRows = 24;  // 25 rows are shown in 24 by following the cursor
constexpr std::size_t kMostHeldKeys = 256;
constexpr std::chrono::microseconds kLookMemory{1000};
constexpr double kMinBellInterval = 0.2;  // seconds; a burst of tones rings once
constexpr double kLongestTone = 5.0;

// Synchronized output (DEC mode 2026): the terminal shows a frame only once it is complete.
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// The message, broken between words into lines that fit the terminal, from its top left.
std::string tooSmallMessage(TerminalSize size) {
  const std::string text = "Please enlarge the terminal to at least 80 x 24 (now " +
                           std::to_string(size.columns) + " x " + std::to_string(size.rows) + ")";
  const std::size_t width = static_cast<std::size_t>(std::max(size.columns, 1));
  std::string out;
  std::string line;
  int row = 1;
  auto flush = [&] {
    out += "\x1b[" + std::to_string(row++) + ";1H" + line.substr(0, width);
    line.clear();
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  flush();
  return out;
}

const char* environment(const char* name) { return std::getenv(name); }

class TerminalBackend final : public ConsoleBackend {
 public:
  TerminalBackend()
      : renderer_(colorModeFromEnvironment(environment("ZO201_COLORS"), environment("COLORTERM"),
                                           environment("TERM"))),
        start_(Clock::now()) {
    const char* continued = environment(kContinueVariable);
    const bool continuing = continued != nullptr && std::string_view(continued) == "1";
    ::unsetenv(kContinueVariable);
    if (continuing) userCursorStyle_ = handedOnCursorStyle();
    ::unsetenv(kCursorStyleVariable);
    const std::vector<TypedKey> typedAhead = takeTypedAhead();
    if (continuing) {
      for (const TypedKey& key : typedAhead) held_.push_back(key.code);
    }

    guard::arm(tty_.fd(), tty_.savedMode(), tty_.rawMode());
    try {
      tty_.enterRawMode();
      guard::setRawMode(true);
      // A program started by a switch keeps the picture the previous one left on the alternate
      // screen: entering it again would clear it.
      tty_.write(continuing ? std::string_view("\x1b[?25l\x1b[?7l") : std::string_view(guard::kTakeSequence));
      size_ = tty_.size();
      renderer_.resize(size_.columns, size_.rows);
      queryTerminal(continuing);
      lookClock_.settle();
      lookMemoryTicks_ = lookClock_.ticksIn(kLookMemory);
      frameTicks_ = lookClock_.ticksIn(kFrameTime);
    } catch (...) {
      // No destructor runs for a half-built backend: give the terminal back while its
      // descriptor is still open, so no later restore goes through a closed one.
      shutdown();
      throw;
    }
  }

  ~TerminalBackend() override {
    stopFollowing();
    if (state_ == State::Switching) {
      tty_.keepOpen();  // the exec closes it; until then a failure can still restore through it
      return;
    }
    shutdown();
  }

  void present(const Screen& screen, const GraphicsCanvas* canvas, WaitKind why) override {
    quiet_.left = 0;
    throwFollowerFailure();
    takeSignals();
    // A program that polls in a loop is shown at the frame rate (the follower shows the rest).
    // Such a look takes neither the lock nor more than one reading of the clock.
    if (why == WaitKind::Poll && follower_.started()) {
      const std::uint64_t now = lookClock_.now();
      lookTime_ = now;  // the look that follows needs the time too
      if (now - lastDrawTicks_.load(std::memory_order_relaxed) < frameTicks_) return;
    }
    const std::lock_guard out(outputLock_);
    takeFrame(screen, canvas);
    draw();
  }

  std::optional<KeyCode> nextKey(milliseconds timeout, WaitKind why) override {
    quiet_.left = 0;
    throwFollowerFailure();
    // The time the present just before took, for this look only.
    const std::optional<std::uint64_t> presented = std::exchange(lookTime_, std::nullopt);
    if (timeout.count() == 0 && nothingSinceTheLastLook(presented)) {
      if (why == WaitKind::Poll && presented) grantQuietLooks(*presented);
      return std::nullopt;
    }
    // A look without waiting is no wait: the program goes on running and its frames go on.
    std::optional<Waiting> waiting;
    if (timeout.count() != 0) waiting.emplace(*this);
    const std::optional<Clock::time_point> deadline =
        timeout.count() < 0 ? std::nullopt : std::optional<Clock::time_point>(Clock::now() + timeout);
    bool looked = false;
    for (;;) {
      takeSignals();
      if (auto key = takeKey()) {
        lastEmptyLook_.reset();
        return key;
      }
      const auto now = Clock::now();
      if (deadline && now >= *deadline && looked) {
        if (timeout.count() == 0) {
          lookClock_.measure();
          lookMemoryTicks_ = lookClock_.ticksIn(kLookMemory);
          frameTicks_ = lookClock_.ticksIn(kFrameTime);
          lastEmptyLook_ = lookClock_.now();
          if (why == WaitKind::Poll) grantQuietLooks(*lastEmptyLook_);
        }
        return std::nullopt;
      }
      milliseconds wait{-1};
      // A deadline already past (the thread was held up before its first look) is a look
      // without waiting, never a wait for ever.
      if (deadline) wait = std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(*deadline - now));
      if (auto resolve = parser_.timeUntilResolve())
        wait = wait.count() < 0 ? *resolve : std::min(wait, *resolve);
      readInput(std::max(wait, milliseconds{-1}));
      looked = true;
    }
  }

  QuietLooks* quietLooks() override { return &quiet_; }

  bool followChanges(const LiveFrame& frame) override {
    if (follower_.started()) return true;
    // Without the follower the screen is shown at the program's waits only.
    live_ = &frame;
    return follower_.start(kFrameTime, [this] { presentLive(); });
  }

  void tone(int, double clockTicks) override {
    const double seconds = std::clamp(clockTicks / 18.2, 0.0, kLongestTone);
    if (now() - lastBell_ >= kMinBellInterval) {
      const std::lock_guard out(outputLock_);
      tty_.write("\a");
      lastBell_ = now();
    }
    sleepFor(seconds);
  }

  void beep() override {
    const std::lock_guard out(outputLock_);
    tty_.write("\a");
    lastBell_ = now();
  }

  double now() override { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  void sleepFor(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }

  void event(std::string_view, std::string_view) override {}

  void suspend() override {
    quiet_.left = 0;
    const std::lock_guard lock(outputLock_);
    if (state_ != State::Running) return;
    // The command runs on the same screen: the picture stays, the cursor shows where the
    // program left it, and the terminal behaves as the user knows it.
    // In the colours where the cursor stands (a batch file's text in the PC's 7 on 0).
    const Cell& atCursor = lastScreen_.at(std::clamp(lastScreen_.cursorRow, 1, kRows),
                                          std::clamp(lastScreen_.cursorColumn, 1, kColumns));
    std::string out = "\x1b[0;" + sgrForeground(atCursor.fg, renderer_.colorMode()) + ";" +
                      sgrBackground(atCursor.bg, renderer_.colorMode()) + "m\x1b[?7h";
    if (userCursorStyle_) out += cursorStyleSequence(*userCursorStyle_);
    out += guard::kMouseOffSequence;
    out += "\x1b[" + std::to_string(renderer_.terminalRow(lastScreen_.cursorRow)) + ";" +
           std::to_string(lastScreen_.cursorColumn + renderer_.columnShift()) + "H";
    out += "\x1b[?25h";
    tty_.write(out);
    guard::setRawMode(false);
    tty_.restoreSavedMode();
    state_ = State::Suspended;
  }

  void resume() override {
    quiet_.left = 0;
    const std::lock_guard lock(outputLock_);
    if (state_ != State::Suspended) return;
    tty_.enterRawMode();
    guard::setRawMode(true);
    // A program of the suite that the command ran gave the terminal its own palette back.
    tty_.write(std::string("\x1b[?25l\x1b[?7l") + (mouse_ ? guard::kMouseOnSequence : "") + pcPalette_);
    state_ = State::Running;
    redrawInFull();
  }

  void prepareForSwitch() override {
    quiet_.left = 0;
    stopFollowing();
    const std::lock_guard lock(outputLock_);
    if (state_ == State::Ended) return;
    if (mouse_) tty_.write(guard::kMouseOffSequence);
    ::tcdrain(tty_.fd());
    // The line discipline goes back to what the user had, so the next program saves the right
    // mode; the alternate screen, its picture and the hidden cursor stay for it.
    guard::setRawMode(false);
    tty_.restoreSavedMode();
    ::setenv(kContinueVariable, "1", 1);
    ::setenv(kCursorStyleVariable, userCursorStyle_ ? std::to_string(*userCursorStyle_).c_str() : "none", 1);
    // Keys read with the one that switched, which this program never came to, go on to the next.
    while (auto key = parser_.next()) held_.push_back(*key);
    std::vector<TypedKey> typedAhead;
    for (const KeyCode key : held_) typedAhead.push_back(TypedKey{key, std::nullopt});
    handOnTypedAhead(typedAhead);
    state_ = State::Switching;
  }

  void shutdown() override {
    quiet_.left = 0;
    stopFollowing();
    const std::lock_guard lock(outputLock_);
    if (state_ == State::Ended) return;
    tty_.write(guard::restoreSequence());
    ::tcdrain(tty_.fd());
    tty_.restoreSavedMode();
    guard::disarm();
    ::unsetenv(kContinueVariable);
    ::unsetenv(kCursorStyleVariable);
    state_ = State::Ended;
  }

  void setMouseReporting(bool on) override {
    const std::lock_guard lock(outputLock_);
    mouse_ = on;
    guard::setMouseReporting(on);
    if (state_ == State::Running) tty_.write(on ? guard::kMouseOnSequence : guard::kMouseOffSequence);
  }

 private:
  enum class State { Running, Suspended, Switching, Ended };

  // While the program waits for a key nothing changes: the follower rests, its timer stopped.
  class Waiting {
   public:
    explicit Waiting(TerminalBackend& backend) : backend_(backend) {
      backend_.follower_.setProgramRunning(false);
    }
    ~Waiting() { backend_.follower_.setProgramRunning(true); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

   private:
    TerminalBackend& backend_;
  };

  // Shows what the program changed since the last frame while it runs between two waits: on the
  // follower's thread.
  void presentLive() {
    const std::lock_guard out(outputLock_);
    if (state_ != State::Running || live_ == nullptr || followerFailure_) return;
    try {
      bool changed = false;
      live_->read(
          [&](const Screen& screen, const GraphicsCanvas* canvas) { changed = takeFrame(screen, canvas); });
      if (changed) draw();
    } catch (...) {
      // The program's failure, not the follower's end: the program meets it at its next call.
      followerFailure_ = std::current_exception();
      followerFailed_.store(true, std::memory_order_release);
    }
  }

  // What went wrong in a frame the follower drew (a library the picture needs that would not
  // load, say), thrown on the program's own thread.
  void throwFollowerFailure() {
    if (!followerFailed_.load(std::memory_order_acquire)) return;
    std::exception_ptr failure;
    {
      const std::lock_guard out(outputLock_);
      failure = std::exchange(followerFailure_, nullptr);
      followerFailed_.store(false, std::memory_order_relaxed);
    }
    if (failure) std::rethrow_exception(failure);
  }

  void stopFollowing() { follower_.stop(); }

  // Keeps the frame to show; whether it differs from the last one kept.
  bool takeFrame(const Screen& screen, const GraphicsCanvas* canvas) {
    bool changed = !(screen == lastScreen_) || (canvas != nullptr) != wantCanvas_;
    lastScreen_ = screen;
    // The canvas is shown again only when something was drawn on it since.
    if (canvas != nullptr && (!lastCanvas_ || canvas->generation() != lastCanvasGeneration_)) {
      lastCanvas_ = *canvas;
      lastCanvasGeneration_ = canvas->generation();
      canvasShown_ = false;
      changed = true;
    }
    wantCanvas_ = canvas != nullptr;
    return changed;
  }

  // A look that comes less than kLookMemory after one that found nothing answers from memory,
  // without asking the terminal: a program that looks after every byte it prints is not held
  // up by a system call a byte, and a key still counts within a millisecond. Not while keys
  // are held or a sequence waits to be resolved.
  bool nothingSinceTheLastLook(std::optional<std::uint64_t> presented) {
    if (!lastEmptyLook_ || !held_.empty() || parser_.timeUntilResolve()) return false;
    // Unsigned: a reading before the last look (another processor's) counts as long after it.
    if ((presented ? *presented : lookClock_.now()) - *lastEmptyLook_ >= lookMemoryTicks_) return false;
    takeSignals();
    return true;
  }

  // The looks that follow one that found nothing at `now` are answered by the console itself
  // for as long as this backend would answer them from memory without drawing: within the
  // look memory and before a frame is due (only while the follower shows what is written).
  void grantQuietLooks(std::uint64_t now) {
    if (!follower_.started() || !held_.empty() || parser_.timeUntilResolve() || !lastEmptyLook_) return;
    const std::uint64_t sinceEmpty = now - *lastEmptyLook_;
    const std::uint64_t sinceDraw = now - lastDrawTicks_.load(std::memory_order_relaxed);
    if (sinceEmpty >= lookMemoryTicks_ || sinceDraw >= frameTicks_) return;
    quiet_.ticks = lookClock_.reader();
    quiet_.sinceTicks = now;
    quiet_.spanTicks = std::min(lookMemoryTicks_ - sinceEmpty, frameTicks_ - sinceDraw);
    quiet_.left = std::numeric_limits<std::uint32_t>::max();
  }

  bool tooSmall() const { return size_.columns < kColumns || size_.rows < kMinimumRows; }

  // The next key for the program. Keys typed while the terminal is too small to show the
  // screen are held until it is large enough (only Ctrl+C and Ctrl+Z act at once).
  std::optional<KeyCode> takeKey() {
    while (auto key = parser_.next()) {
      if (actsAsTheTerminal(*key)) continue;
      if (held_.size() < kMostHeldKeys) held_.push_back(*key);
    }
    if (tooSmall() || held_.empty()) return std::nullopt;
    const KeyCode key = held_.front();
    held_.pop_front();
    // Keys handed on across a switch were never acted on: Ctrl+C and Ctrl+Z act when reached.
    if (actsAsTheTerminal(key)) return std::nullopt;
    return key;
  }

  // Ctrl+C ends the program and Ctrl+Z stops it, as the terminal's own keys would; true when
  // `key` was one of them.
  static bool actsAsTheTerminal(KeyCode key) {
    if (key == kCtrlC) throw ProgramEnd{130};
    if (key != kCtrlZ) return false;
    guard::stopAsTheTerminalWould();
    return true;
  }

  // The text area in pixels as the kernel says, else as the terminal's sixel answer says.
  TerminalGeometry geometry() const {
    return {size_.columns, size_.rows, windowPixels_.known() ? windowPixels_ : sixelLimit_, sixelLimit_};
  }

  void readInput(milliseconds wait) {
    const std::string bytes = tty_.read(wait, guard::wakeFd());
    if (bytes.empty()) return;
    {
      const std::lock_guard out(outputLock_);
      parser_.setScreenShift(screenShift_);
    }
    parser_.feed(bytes);
    // Late answers to the queries: only a new sixel geometry (after a resize) matters now.
    for (const std::string& report : parser_.takeReports()) {
      const PixelArea area = sixelGeometryOf(report);
      const std::lock_guard out(outputLock_);
      if (area.known() && area != sixelLimit_) {
        sixelLimit_ = area;
        canvasOutput_->setGeometry(geometry());
        canvasOutput_->forget();
        clearFirst_ = true;
        canvasShown_ = false;
        if (state_ == State::Running && hasFrame_ && showingCanvas_) draw();
      }
    }
  }

  // The text area in pixels as the kernel knows it (many terminals fill it in); zero if not.
  PixelArea windowPixels() const {
    winsize ws{};
    if (::ioctl(tty_.fd(), TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_xpixel, ws.ws_ypixel};
  }

  // Asks the terminal what it can do (terminal_query.h) and chooses the colours and the way the
  // canvas is shown by its answers.
  void queryTerminal(bool continuing) {
    const TerminalHints hints = TerminalHints::fromEnvironment();
    // The style the user had is known from the first program; the Linux console shows a DCS.
    const TerminalAnswers answers =
        askTerminal(tty_, parser_,
                    {.kittyGraphics = !hints.insideMultiplexer(),
                     .palette = renderer_.colorMode() != ColorMode::TrueColor,
                     .cursorStyle = !continuing && hints.term != "linux"});
    syncOutput_ = answers.syncOutput;
    sixelLimit_ = answers.sixelLimit;
    if (answers.cursorStyle) userCursorStyle_ = answers.cursorStyle;
    takeColors(answers.paletteAnswered);
    renderer_.setCursorStyles(userCursorStyle_.has_value());
    const char* setting = environment("ZO201_GRAPHICS");
    protocol_ = chooseProtocol(setting != nullptr ? setting : "", answers.deviceAttributes, answers.kittyAnswer,
                               hints);
    windowPixels_ = windowPixels();
    // xterm's default font has no braille, and a font cannot be asked for its characters.
    const SymbolStyle symbols = hints.xtermWindow ? SymbolStyle::Blocks : SymbolStyle::Braille;
    canvasOutput_ = makeCanvasOutput(protocol_, renderer_.colorMode(), geometry(), symbols);
  }

  // The colours to draw in; the PC's palette set where the terminal lets it be, and what every
  // way out gives back (the terminal's own palette, the cursor's own style).
  void takeColors(bool paletteAnswered) {
    const ColorChoice colors =
        chooseColors(renderer_.colorMode(), environment("ZO201_COLORS"), paletteAnswered);
    renderer_.setColorMode(colors.mode);
    std::string restore = userCursorStyle_ ? cursorStyleSequence(*userCursorStyle_) : std::string();
    if (colors.setPalette) restore += kPaletteResetSequence;
    pcPalette_ = colors.setPalette ? pcPaletteSequence() : std::string();
    guard::setGiveBack(restore, pcPalette_);
    if (!pcPalette_.empty()) tty_.write(pcPalette_);
  }

  // The style the program before this one found, handed on with the terminal.
  static std::optional<int> handedOnCursorStyle() {
    const char* value = environment(kCursorStyleVariable);
    if (value == nullptr) return std::nullopt;
    int style = 0;
    const std::string_view text = value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), style);
    if (error != std::errc() || end != text.data() + text.size() || style < 0 || style > 6)
      return std::nullopt;
    return style;
  }

  void takeSignals() {
    const bool resized = guard::takeResized();
    const bool continued = guard::takeContinued();
    if (!resized && !continued) return;
    const std::lock_guard out(outputLock_);
    if (resized) {
      size_ = tty_.size();
      renderer_.resize(size_.columns, size_.rows);
      clearFirst_ = true;
      canvasShown_ = false;
      canvasOutput_->forget();
      if (protocol_ != GraphicsProtocol::Symbols) {
        // The kernel's figure now; the terminal's own answer, if it gives one, replaces it.
        windowPixels_ = windowPixels();
        if (state_ == State::Running && protocol_ == GraphicsProtocol::Sixel) tty_.write(kSixelGeometryQuery);
      }
      canvasOutput_->setGeometry(geometry());
      if (state_ == State::Running && hasFrame_) draw();
    }
    if (continued && state_ == State::Running) redrawInFull();
  }

  void redrawInFull() {
    size_ = tty_.size();
    renderer_.resize(size_.columns, size_.rows);
    canvasShown_ = false;
    canvasOutput_->forget();
    canvasOutput_->setGeometry(geometry());
    if (hasFrame_) draw();
  }

  // With the output lock held.
  void draw() {
    if (state_ != State::Running) return;
    hasFrame_ = true;
    lastDrawTicks_.store(lookClock_.now(), std::memory_order_relaxed);
    std::string out;
    if (tooSmall()) {
      if (tooSmallShown_ != size_.columns * 10000 + size_.rows) {
        out = "\x1b[0m\x1b[2J\x1b[?25l" + tooSmallMessage(size_);
        tooSmallShown_ = size_.columns * 10000 + size_.rows;
      }
      renderer_.invalidate();
      canvasShown_ = false;
      canvasOutput_->forget();
      clearFirst_ = true;
      write(out);
      return;
    }
    tooSmallShown_ = 0;
    if (clearFirst_) out = "\x1b[0m\x1b[2J";
    clearFirst_ = false;
    if (wantCanvas_ && lastCanvas_) {
      if (!canvasShown_) out += "\x1b[?25l" + canvasOutput_->show(*lastCanvas_, renderer_);
      canvasShown_ = true;
      showingCanvas_ = true;
    } else {
      if (showingCanvas_) out += canvasOutput_->leave(renderer_);
      showingCanvas_ = false;
      canvasShown_ = false;
      out += renderer_.render(lastScreen_);
      screenShift_ = {renderer_.rowShift(), renderer_.columnShift(), renderer_.leftOutRow()};
    }
    write(out);
  }

  void write(const std::string& frame) {
    if (frame.empty()) return;
    if (!syncOutput_) return tty_.write(frame);
    tty_.write(std::string(kSyncBegin) + frame + std::string(kSyncEnd));
  }

  TtyDevice tty_;
  // Held while anything is written to the terminal or the state of what it shows changes: the
  // program's thread and the follower both present.
  std::mutex outputLock_;
  KeyParser parser_;  // the program's thread only
  std::deque<KeyCode> held_;
  FrameRenderer renderer_;
  std::unique_ptr<CanvasOutput> canvasOutput_;
  GraphicsProtocol protocol_ = GraphicsProtocol::Symbols;
  PixelArea windowPixels_;  // the kernel's figure
  PixelArea sixelLimit_;    // the terminal's answer: the largest sixel image, at most the text area
  Clock::time_point start_;
  double lastBell_ = -1.0;
  State state_ = State::Running;
  TerminalSize size_;
  bool syncOutput_ = false;
  std::string pcPalette_;               // what sets the PC's palette; empty when the terminal's own stays
  std::optional<int> userCursorStyle_;  // the cursor's style before the first program; none when unknown
  bool mouse_ = false;
  bool hasFrame_ = false;
  bool clearFirst_ = false;
  int tooSmallShown_ = 0;  // columns * 10000 + rows of the message on screen; 0 when none
  Screen lastScreen_;
  std::optional<GraphicsCanvas> lastCanvas_;
  std::uint64_t lastCanvasGeneration_ = 0;
  bool wantCanvas_ = false;
  bool canvasShown_ = false;
  bool showingCanvas_ = false;
  // Times of the keyboard look, in the look clock's ticks.
  LookClock lookClock_;
  std::uint64_t lookMemoryTicks_ = 0;            // kLookMemory
  std::uint64_t frameTicks_ = 0;                 // kFrameTime
  std::atomic<std::uint64_t> lastDrawTicks_{0};  // when the last frame was drawn, read without the lock
  std::optional<std::uint64_t> lastEmptyLook_;   // of the last look without a wait that found no key
  std::optional<std::uint64_t> lookTime_;        // read by the present just before a look
  QuietLooks quiet_;                             // the looks the console answers by itself
  std::exception_ptr followerFailure_;           // of the follower's last frame, under outputLock_
  std::atomic<bool> followerFailed_{false};      // whether there is one, read without the lock
  ScreenShift screenShift_;                      // where the last text screen stood

  const LiveFrame* live_ = nullptr;  // what the follower shows
  LiveFrameFollower follower_;        // last: it ends before the state it shows
};

}  // namespace
}  // namespace term

std::unique_ptr<ConsoleBackend> makeTerminalBackend() { return std::make_unique<term::TerminalBackend>(); }

}  // namespace zo::platform
