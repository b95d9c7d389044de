#pragma once
// Mouse clicks as KeyCodes. A console reports them only after a program asks for it
// (TextConsole::setMouseReporting); a left-button press then arrives like a key, as a code of
// its own range above every key code: kMouseClickBase + (row - 1) * 80 + (column - 1), rows and
// columns counted from 1 as the programs count them. Releases, motion, other buttons and the
// wheel are not reported.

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

}  // namespace zo::platform
