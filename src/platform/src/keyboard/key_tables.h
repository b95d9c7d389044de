#pragma once
// The keyboard's tables, which the terminal's key decoder and the window's keys both use: which
// terminal sequence means which PC key, and the PC codes of each key with Shift, Ctrl or Alt held.

#include <optional>

#include "zo/platform/key_codes.h"

namespace zo::platform::keyboard {

enum class NamedKey {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  Ins,
  Del,
  PgUp,
  PgDn,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12
};

// Modifier bits as terminals encode them (the parameter m of `CSI 1;m X` is 1 + these).
namespace modifier {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // treated as Alt
}  // namespace modifier

// The PC code of a named key with modifiers held (Alt wins over Ctrl, Ctrl over Shift).
KeyCode pcKeyCode(NamedKey key, int modifiers);

// `CSI n ~` (and rxvt's `CSI n ^`, `CSI n $`, `CSI n @`).
std::optional<NamedKey> tildeKey(int number);
// `CSI [1;m] X` and `SS3 X` for the letters both share: arrows, Home, End, F1-F4.
std::optional<NamedKey> letterKey(char final);
// The keypad in application mode sends SS3 + a letter for a plain character.
std::optional<KeyCode> keypadCharacter(char final);
// Alt + a letter, digit, '-' or '=' (ESC followed by the character).
std::optional<KeyCode> altCharacter(char ch);
// A key given by its Unicode character and modifiers (kitty's `CSI code ; m u`, xterm's
// `CSI 27 ; m ; code ~`): Alt + character, Ctrl + letter as its control code, Esc, Enter, Tab,
// Backspace, the keypad's characters, any other character that code page 437 has.
std::optional<KeyCode> characterKey(int codePoint, int modifiers);

}  // namespace zo::platform::keyboard
