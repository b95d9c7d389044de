#pragma once
// Key codes as the programs see them: the character code (0-255) of an ordinary key,
// or 256 x the PC scan code of an extended key.

namespace zo::platform {

using KeyCode = int;

namespace key {
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Enter = 13;
constexpr KeyCode CtrlQ = 17;
constexpr KeyCode CtrlY = 25;
constexpr KeyCode Esc = 27;
constexpr KeyCode Space = 32;

constexpr KeyCode extended(int scanCode) { return 256 * scanCode; }

constexpr KeyCode F1 = extended(59);
constexpr KeyCode F2 = extended(60);
constexpr KeyCode F3 = extended(61);
constexpr KeyCode F4 = extended(62);
constexpr KeyCode F5 = extended(63);
constexpr KeyCode F6 = extended(64);
constexpr KeyCode F7 = extended(65);
constexpr KeyCode F8 = extended(66);
constexpr KeyCode F9 = extended(67);
constexpr KeyCode F10 = extended(68);
constexpr KeyCode Home = extended(71);
constexpr KeyCode Up = extended(72);
constexpr KeyCode PgUp = extended(73);
constexpr KeyCode Left = extended(75);
constexpr KeyCode Right = extended(77);
constexpr KeyCode End = extended(79);
constexpr KeyCode Down = extended(80);
constexpr KeyCode PgDn = extended(81);
constexpr KeyCode Ins = extended(82);
constexpr KeyCode Del = extended(83);
constexpr KeyCode CtrlLeft = extended(115);
constexpr KeyCode CtrlRight = extended(116);

constexpr KeyCode functionKey(int n) { return extended(58 + n); }  // n = 1 .. 10

// Alt+letter, from the scan code of the letter's key on a PC keyboard.
constexpr KeyCode alt(char letter) {
  constexpr int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  return (upper >= 'A' && upper <= 'Z') ? extended(scan[upper - 'A']) : 0;
}
constexpr KeyCode AltP = alt('P');
}  // namespace key

constexpr bool isExtended(KeyCode code) { return code > 255; }
constexpr int scanCodeOf(KeyCode code) { return code / 256; }

}  // namespace zo::platform
