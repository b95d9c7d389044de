#include "term/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zo::platform::term::guard {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT,
                                   SIGBUS,  SIGFPE, SIGILL, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSignalCount = sizeof kHandledSignals / sizeof kHandledSignals[0];

// Everything a signal handler touches: plain data, written before the handlers go in.
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gRawActive = 0;
volatile sig_atomic_t gMouse = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
int gFd = -1;
termios gSaved{};
termios gRawMode{};
int gPipe[2] = {-1, -1};
struct sigaction gPrevious[kSignalCount];
bool gAtExitRegistered = false;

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
  writeAll(sequence, N - 1);
}

void giveBack() {
  if (!gArmed) return;
  writeSequence(kRestoreSequence);
  ::tcsetattr(gFd, TCSANOW, &gSaved);
}

void takeAgain() {
  if (!gArmed || !gRawActive) return;
  ::tcsetattr(gFd, TCSANOW, &gRawMode);
  writeSequence(kTakeSequence);
  if (gMouse) writeSequence(kMouseOnSequence);
}

void wake() {
  const char byte = 'w';
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

void raiseWithDefaultAction(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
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
  gArmed = 0;
  raiseWithDefaultAction(sig);
  errno = savedErrno;  // reached only for a fatal signal retried on return
}

void onStop(int sig) {
  const int savedErrno = errno;
  if (gRawActive) giveBack();
  raiseWithDefaultAction(sig);  // stops here until SIGCONT
  install(SIGTSTP, onStop);
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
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
  if (!gArmed) {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kHandledSignals[i], nullptr, &gPrevious[i]);
  }
  for (int sig : kEndingSignals) install(sig, onEndingSignal);
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onResize);
  gArmed = 1;
  if (!gAtExitRegistered) {
    std::atexit(atExit);
    gAtExitRegistered = true;
  }
}

void setRawMode(bool raw) { gRawActive = raw ? 1 : 0; }
void setMouseReporting(bool on) { gMouse = on ? 1 : 0; }

void disarm() {
  if (!gArmed) return;
  gArmed = 0;
  gRawActive = 0;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kHandledSignals[i], &gPrevious[i], nullptr);
}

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
