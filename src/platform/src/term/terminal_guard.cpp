#include "term/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "process/process_signals.h"

namespace zo::platform::term::guard {
namespace {

// Every signal whose default action ends the process (SIGKILL aside, which cannot be caught):
// each one gives the terminal back first. Those sent from outside (the real-time signals
// among them, which arm() adds) and the faults the program makes itself.
constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
constexpr int kSignalSlots = 65;  // signal numbers 1 to 64

// Everything a signal handler touches: plain data, written before the handlers go in.
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gRawActive = 0;
volatile sig_atomic_t gMouse = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gContinues = 0;  // SIGCONTs handled so far
int gFd = -1;
termios gSaved{};
termios gRawMode{};
int gPipe[2] = {-1, -1};
struct sigaction gPrevious[kSignalSlots];
bool gHeld[kSignalSlots] = {};
bool gAtExitRegistered = false;
char gRestoreExtra[kMostGiveBackBytes];
volatile std::size_t gRestoreExtraLength = 0;
char gTakeExtra[kMostGiveBackBytes];
volatile std::size_t gTakeExtraLength = 0;

void writeAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(gFd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

template <std::size_t N>
void writeSequence(const char (&sequence)[N]) {
  // N counts the literal's terminating NUL, which must not be sent.
  writeAll(sequence, N - 1);
}

void giveBack() {
  if (!gArmed) return;
  writeSequence(kRestoreSequence);
  writeAll(gRestoreExtra, gRestoreExtraLength);
  ::tcsetattr(gFd, TCSANOW, &gSaved);
}

void takeAgain() {
  if (!gArmed || !gRawActive) return;
  ::tcsetattr(gFd, TCSANOW, &gRawMode);
  writeSequence(kTakeSequence);
  writeAll(gTakeExtra, gTakeExtraLength);
  if (gMouse) writeSequence(kMouseOnSequence);
}

// The pipe does not block, so a handler cannot hang here; when it is full, unread bytes already
// wake the reader.
void wake() {
  const char byte = 'w';
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

void raiseWithDefaultAction(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // A signal is blocked while its own handler runs, so without unblocking it the raise would stay
  // pending until the handler returned.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void install(int sig, void (*handler)(int));

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  giveBack();
  // Cleared so that nothing after this gives the terminal back a second time.
  gArmed = 0;
  raiseWithDefaultAction(sig);
  errno = savedErrno;  // reached only for a fatal signal retried on return
}

// The terminal given back from a process that may be in the background already: the shell
// takes the terminal as soon as the rest of the job stopped (a script that started the program
// stops at once). Setting the mode from the background would stop the process for SIGTTOU in
// the middle of giving it back, and the fg that continues it would find it stopping again.
void giveBackFromAnyGroup() {
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &before);
  giveBack();
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void onStop(int sig) {
  const int savedErrno = errno;
  const bool gaveBack = gArmed && gRawActive;
  const sig_atomic_t continuesBefore = gContinues;
  if (gaveBack) giveBackFromAnyGroup();
  raiseWithDefaultAction(sig);  // stops here until SIGCONT
  install(SIGTSTP, onStop);
  // A group that no shell could continue is not stopped at all, and no SIGCONT takes the
  // terminal again: take it here.
  if (gaveBack && gContinues == continuesBefore) {
    takeAgain();
    gContinued = 1;
    wake();
  }
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  gContinues = gContinues + 1;
  // While a suspended program has raw mode off, the terminal is left alone.
  if (gArmed && gRawActive) {
    takeAgain();
    gContinued = 1;
    wake();
  }
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  gResized = 1;
  wake();
  errno = savedErrno;
}

void install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, nullptr);
}

void atExit() { giveBack(); }

}  // namespace

void arm(int fd, const termios& saved, const termios& raw) {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) gPipe[0] = gPipe[1] = -1;
  gFd = fd;
  gSaved = saved;
  gRawMode = raw;
  gResized = 0;
  gContinued = 0;
  const auto take = [](int sig, void (*handler)(int)) {
    if (sig <= 0 || sig >= kSignalSlots) return;
    if (!gHeld[sig]) ::sigaction(sig, nullptr, &gPrevious[sig]);
    gHeld[sig] = true;
    install(sig, handler);
  };
  for (int sig : kFaultSignals) take(sig, onEndingSignal);
  for (int sig : kOutsideEndingSignals) {
    // A file-size limit is a failing write for the programs, which ignore SIGXFSZ: so it stays.
    struct sigaction now {};
    if (sig == SIGXFSZ && ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    take(sig, onEndingSignal);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig, onEndingSignal);
  take(SIGTSTP, onStop);
  take(SIGCONT, onContinue);
  take(SIGWINCH, onResize);
  gArmed = 1;
  if (!gAtExitRegistered) {
    std::atexit(atExit);
    gAtExitRegistered = true;
  }
}

void setRawMode(bool raw) { gRawActive = raw ? 1 : 0; }

void setGiveBack(std::string_view restore, std::string_view take) {
  // A handler that runs meanwhile sends no half of the new bytes.
  gRestoreExtraLength = 0;
  gTakeExtraLength = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t restoreLength = std::min(restore.size(), kMostGiveBackBytes);
  const std::size_t takeLength = std::min(take.size(), kMostGiveBackBytes);
  std::memcpy(gRestoreExtra, restore.data(), restoreLength);
  std::memcpy(gTakeExtra, take.data(), takeLength);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gRestoreExtraLength = restoreLength;
  gTakeExtraLength = takeLength;
}

std::string restoreSequence() {
  return std::string(kRestoreSequence) + std::string(gRestoreExtra, gRestoreExtraLength);
}
void setMouseReporting(bool on) { gMouse = on ? 1 : 0; }

void disarm() {
  if (!gArmed) return;
  // Only the handlers are undone here; the caller writes the restore sequence and mode itself.
  // With this cleared, the exit hook does nothing.
  gArmed = 0;
  gRawActive = 0;
  for (int sig = 1; sig < kSignalSlots; ++sig) {
    if (gHeld[sig]) ::sigaction(sig, &gPrevious[sig], nullptr);
    gHeld[sig] = false;
  }
}

// Process 0 means the whole process group, as with Ctrl+Z typed at a terminal.
void stopAsTheTerminalWould() { ::kill(0, SIGTSTP); }

int wakeFd() { return gPipe[0]; }

bool takeResized() {
  const bool resized = gResized != 0;
  gResized = 0;
  return resized;
}

bool takeContinued() {
  const bool continued = gContinued != 0;
  gContinued = 0;
  return continued;
}

}  // namespace zo::platform::term::guard
