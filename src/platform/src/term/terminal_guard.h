#pragma once
// Gives the terminal back on every way out of the process: normal exit (atexit) and every
// signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM, SIGPIPE, the real-time signals, ... and the fatal ones SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL), which restore with async-signal-safe writes and tcsetattr and then
// take their default action. SIGTSTP restores and stops; SIGCONT takes
// the terminal again and asks for a full redraw. SIGWINCH asks for a redraw. Both requests
// arrive through a self-pipe that the key wait watches.

#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace zo::platform::term::guard {

// What the terminal must be told to be ours, and to be the user's again. Taking it saves the
// window title (pushed on xterm's title stack) and the Alt settings, then asks for Alt as an ESC
// before the key (xterm's metaSendsEscape and altSendsEscape) instead of the eighth bit; giving
// it back restores both. What the backend learns of the terminal at start (the cursor's style,
// whether it has set the palette) adds to both: setGiveBack.
inline constexpr char kTakeSequence[] =
    "\x1b[22;0t\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1049h\x1b[?25l\x1b[?7l";
inline constexpr char kRestoreSequence[] =
    "\x1b[?2026l\x1b[0m\x1b[?1000l\x1b[?1006l\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[?1036;1039r\x1b[23;0t";
inline constexpr char kMouseOnSequence[] = "\x1b[?1000h\x1b[?1006h";
inline constexpr char kMouseOffSequence[] = "\x1b[?1000l\x1b[?1006l";

// Installs the handlers (once per arm) for the terminal on `fd`.
void arm(int fd, const termios& saved, const termios& raw);
// The terminal is ours, in raw mode (restore the saved mode on the way out), or given back
// for a while (a shell command, or about to be handed to the next program).
void setRawMode(bool raw);
void setMouseReporting(bool on);
// Bytes sent after kRestoreSequence whenever the terminal is given back (the cursor's own style,
// the terminal's own palette), and after kTakeSequence whenever it is taken again (the PC's
// palette). At most kMostGiveBackBytes each; set before the terminal is handed out.
inline constexpr std::size_t kMostGiveBackBytes = 1024;
void setGiveBack(std::string_view restore, std::string_view take);
// kRestoreSequence and what setGiveBack added to it.
std::string restoreSequence();
// Puts the previous handlers back; nothing is restored on exit any more.
void disarm();

// Ctrl+Z typed: stops the program's process group as the terminal's suspend key would (the
// terminal given back first, taken again on SIGCONT). Where no shell could continue it (an
// orphaned process group), nothing stops and the terminal is taken again at once.
void stopAsTheTerminalWould();

// The read end of the self-pipe; readable when a redraw is wanted.
int wakeFd();
bool takeResized();
bool takeContinued();

}  // namespace zo::platform::term::guard
