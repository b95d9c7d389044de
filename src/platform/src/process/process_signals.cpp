/*
 * Carries blocked signals across an exec in two halves: the process mask, which exec keeps, and an
 * environment variable listing the signals the switch itself added. setUpProgramSignals turns that
 * list into gHeld and removes the variable; releaseSignalsHeldBySwitch later unblocks just those.
 * On the sending side, gBeforeSwitch keeps the earlier mask so that a failed exec can be undone.
 */
#include "process/process_signals.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zo::platform {
namespace {

// "15,1,2": the signals a switch blocked for the next program, which unblocks them.
constexpr char kHeldVariable[] = "ZO201_SWITCH_HELD";

sigset_t gHeld;  // held back by the switch to this program, until released
bool gHolding = false;
sigset_t gBeforeSwitch;  // this program's mask before it held signals for a switch

sigset_t signalsToHold() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kOutsideEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  sigaddset(&set, SIGTSTP);
  return set;
}

sigset_t heldFromNote(const char* note) {
  sigset_t set;
  sigemptyset(&set);
  const std::string_view text = note != nullptr ? note : "";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    int sig = 0;
    const auto [last, error] = std::from_chars(text.data() + start, text.data() + end, sig);
    // A part that is not wholly a number from 1 to SIGRTMAX is skipped and the others still count:
    // "15,x,2" gives 15 and 2.
    if (error == std::errc() && last == text.data() + end && sig > 0 && sig <= SIGRTMAX) sigaddset(&set, sig);
    start = end + 1;
  }
  return set;
}

}  // namespace

void setUpProgramSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
  gHeld = heldFromNote(std::getenv(kHeldVariable));
  gHolding = true;
  ::unsetenv(kHeldVariable);
}

void releaseSignalsHeldBySwitch() {
  if (!gHolding) return;
  gHolding = false;
  ::sigprocmask(SIG_UNBLOCK, &gHeld, nullptr);
}

void holdSignalsForSwitch() {
  const sigset_t hold = signalsToHold();
  ::sigprocmask(SIG_BLOCK, &hold, &gBeforeSwitch);
  std::string note;
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    // Signals blocked before the switch stay out of the note: with 2 already blocked, the next
    // program never unblocks 2.
    if (sigismember(&hold, sig) != 1 || sigismember(&gBeforeSwitch, sig) == 1) continue;
    if (!note.empty()) note += ',';
    note += std::to_string(sig);
  }
  ::setenv(kHeldVariable, note.c_str(), 1);
}

void releaseSignalsAfterFailedSwitch() {
  ::unsetenv(kHeldVariable);
  ::sigprocmask(SIG_SETMASK, &gBeforeSwitch, nullptr);
}

void giveChildPlainSignals() {
  ::signal(SIGXFSZ, SIG_DFL);
  // Before the release, a child inherits the held signals as blocked and its exec would keep them
  // so.
  if (gHolding) ::sigprocmask(SIG_UNBLOCK, &gHeld, nullptr);
}

}  // namespace zo::platform
