#pragma once
// Which display a program of the suite uses.

namespace zo::platform {

enum class DisplayKind { Terminal, Headless, Window };

struct DisplaySituation {
  const char* setting = nullptr;         // ZO201_DISPLAY
  bool hasTerminal = false;              // a controlling terminal to draw on
  const char* x11Display = nullptr;      // DISPLAY
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
};

// ZO201_DISPLAY=headless, window or terminal when set; otherwise the terminal, or the window when
// there is no terminal but a desktop (as when the suite is started from a desktop entry).
DisplayKind chooseDisplay(const DisplaySituation& situation);

// Whether this process has a terminal to draw on.
bool hasControllingTerminal();

}  // namespace zo::platform
