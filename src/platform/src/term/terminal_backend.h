#pragma once
// The console backend for a real terminal: raw keyboard input decoded into KeyCodes, the
// 80x25 screen presented with minimal redraws in the PC colours, and the terminal restored
// on every way out (normal end, exception, signal, crash).

#include <memory>

#include "zo/platform/console_backend.h"

namespace zo::platform {

// Takes over the controlling terminal (/dev/tty, or stdin when it is a terminal): raw mode,
// alternate screen, hidden cursor. Throws PlatformError when there is no terminal to use.
// A program started by a switch from another program of the suite draws over the screen the
// previous one left, so the user's shell never shows in between.
std::unique_ptr<ConsoleBackend> makeTerminalBackend();

}  // namespace zo::platform
