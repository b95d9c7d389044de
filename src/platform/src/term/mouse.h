#pragma once
// Mouse clicks as KeyCodes. The terminal reports them (SGR mouse mode) only after a program
// asks for it; a left-button press then arrives from nextKey() as a code of its own range,
// above every key code: kMouseClickBase + (row - 1) * 80 + (column - 1), rows and columns
// counted from 1 as the programs count them. Releases, motion, other buttons and the wheel
// are swallowed.

#include "zo/platform/console_backend.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"

namespace zo::platform {

constexpr KeyCode kMouseClickBase = 0x10000;

constexpr KeyCode mouseClick(int row, int column) {
  return kMouseClickBase + (row - 1) * kColumns + (column - 1);
}
constexpr bool isMouseClick(KeyCode code) {
  return code >= kMouseClickBase && code < kMouseClickBase + kRows * kColumns;
}
constexpr int mouseRowOf(KeyCode code) { return (code - kMouseClickBase) / kColumns + 1; }
constexpr int mouseColumnOf(KeyCode code) { return (code - kMouseClickBase) % kColumns + 1; }

// Switches the terminal's mouse reporting on or off. Returns false (and does nothing) when
// `backend` is not a terminal backend.
bool setMouseReporting(ConsoleBackend& backend, bool on);

}  // namespace zo::platform
