#pragma once
// The signal settings of a program's process: what it ignores, what a program switch holds
// back across the exec, and what the children it starts (the shell, print commands, the
// window's display) get instead.

#include <signal.h>

namespace zo::platform {

// The signals that end a program from outside, whose default action ends the process: the
// terminal's keys, kill, timers and the like (the real-time signals too, taken where a set is
// built). The faults a program makes itself (SIGSEGV, SIGABRT, ...) are not among them.
inline constexpr int kOutsideEndingSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,
                                                SIGUSR2,   SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ,
                                                SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

// At the start of every program: a write beyond the file-size limit (ulimit -f) then fails
// with EFBIG and is reported and cleaned up as a full disk is, instead of ending the process.
// Takes the signals a switch held back for this program (releaseSignalsHeldBySwitch gives
// them back) and keeps their note from the children.
void setUpProgramSignals();

// Once the program's backend has set its signal handlers: the signals the switch to it held
// back are taken again, and one that arrived meanwhile acts now, through the handlers. A
// program started from a user's shell finds none held and its mask is left as it was.
void releaseSignalsHeldBySwitch();

// Just before the exec of a program switch: every outside ending signal and SIGTSTP that is
// not blocked already is blocked, so that none arrives between the exec and the next
// program's handlers (which would leave the terminal as the programs set it), and noted for
// the next program, which gives them back (the mask is kept across the exec).
void holdSignalsForSwitch();
// The exec failed: the mask as before holdSignalsForSwitch, the note gone.
void releaseSignalsAfterFailedSwitch();

// In a child just forked, before it execs another program: the signals as a program started
// from the shell has them (SIGXFSZ's default action, nothing held back by a switch).
// Async-signal-safe.
void giveChildPlainSignals();

}  // namespace zo::platform
