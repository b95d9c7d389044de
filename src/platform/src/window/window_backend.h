#pragma once
// The console backend for a window of its own on the desktop: the whole PC display in
// one window that stays in place across program switches, every key with its lock states, the
// tones as sound, mouse clicks. Chosen with ZO201_DISPLAY=window, or by default on a desktop
// with no terminal; see docs/window.md.

#include <memory>

#include "zo/platform/console_backend.h"

namespace zo::platform {

// Opens the window, or takes over the one an earlier program of the suite left (a switch).
// Throws PlatformError when no window can be opened.
std::unique_ptr<ConsoleBackend> makeWindowBackend();

}  // namespace zo::platform
