/*
 * Translates what a terminal reports for a key into the code a PC keyboard would give. Numbers and
 * final letters of escape sequences are first looked up as a NamedKey, which pcKeyCode then
 * combines with the modifiers; keypad letters and typed characters lead straight to a code. The
 * tables are constant and no state is kept, so the lookups can be made in any order. A key without
 * an entry gives nullopt.
 */
#include "keyboard/key_tables.h"

#include <cstddef>

#include "zo/platform/cp437.h"

namespace zo::platform::keyboard {
namespace {

// One code per single modifier: combinations such as Ctrl+Shift have none of their own. For the
// cursor block, shift repeats plain, so Shift+Up is 72 just like Up.
struct PcScanCodes {
  int plain, shift, ctrl, alt;
};

// Indexed by NamedKey: the scan codes a PC keyboard gives with no modifier, Shift, Ctrl, Alt.
constexpr PcScanCodes kPcCodes[] = {
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {77, 77, 116, 157},    // Right
    {75, 75, 115, 155},    // Left
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
};

struct TildeEntry {
  int number;
  NamedKey key;
};

// xterm, VTE, Konsole and tmux send 1~/4~ or 7~/8~ (rxvt) for Home/End depending on setup.
constexpr TildeEntry kTildeKeys[] = {
    {1, NamedKey::Home}, {2, NamedKey::Ins},  {3, NamedKey::Del},  {4, NamedKey::End},  {5, NamedKey::PgUp},
    {6, NamedKey::PgDn}, {7, NamedKey::Home}, {8, NamedKey::End},  {11, NamedKey::F1},  {12, NamedKey::F2},
    {13, NamedKey::F3},  {14, NamedKey::F4},  {15, NamedKey::F5},  {17, NamedKey::F6},  {18, NamedKey::F7},
    {19, NamedKey::F8},  {20, NamedKey::F9},  {21, NamedKey::F10}, {23, NamedKey::F11}, {24, NamedKey::F12},
};

struct LetterEntry {
  char final;
  NamedKey key;
};

// The letter that ends a sequence such as ESC [ A or ESC O P. None of these letters is in kKeypad,
// so a letter cannot mean both.
constexpr LetterEntry kLetterKeys[] = {
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},   {'S', NamedKey::F4},
};

struct KeypadEntry {
  char final;
  KeyCode code;
};

constexpr KeypadEntry kKeypad[] = {
    {'M', key::Enter}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'},        {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},        {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// The keypad in kitty's protocol: private-use code points from KP_0 on.
constexpr int kKittyKeypadFirst = 57399;
// Indexed by code point minus kKittyKeypadFirst, so the order matters: 57414 is index 15, the
// '\r', which characterKey then turns into Enter.
constexpr char kKittyKeypad[] = "0123456789./*-+\r=";

}  // namespace

KeyCode pcKeyCode(NamedKey key, int modifiers) {
  // The index is not checked: a new NamedKey needs its row at the same position in kPcCodes.
  const PcScanCodes& codes = kPcCodes[static_cast<std::size_t>(key)];
  // Alt or Meta wins over Ctrl, and Ctrl over Shift: Ctrl+Alt+F1 gives 104, Ctrl+Shift+F1 gives
  // 94.
  if (modifiers & (modifier::kAlt | modifier::kMeta)) return key::extended(codes.alt);
  if (modifiers & modifier::kCtrl) return key::extended(codes.ctrl);
  if (modifiers & modifier::kShift) return key::extended(codes.shift);
  return key::extended(codes.plain);
}

// The numbers have gaps: 16 and 22, for example, belong to no key and give nothing.
std::optional<NamedKey> tildeKey(int number) {
  for (const auto& entry : kTildeKeys) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

std::optional<NamedKey> letterKey(char final) {
  for (const auto& entry : kLetterKeys) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

std::optional<KeyCode> keypadCharacter(char final) {
  for (const auto& entry : kKeypad) {
    if (entry.final == final) return entry.code;
  }
  return std::nullopt;
}

std::optional<KeyCode> altCharacter(char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return key::alt(ch);
  // The codes follow the keyboard's top row, where 0 comes after 9: Alt+1 is 120, Alt+9 is 128,
  // Alt+0 is 129.
  if (ch >= '1' && ch <= '9') return key::extended(120 + (ch - '1'));
  if (ch == '0') return key::extended(129);
  if (ch == '-') return key::extended(130);
  if (ch == '=') return key::extended(131);
  return std::nullopt;
}

std::optional<KeyCode> characterKey(int codePoint, int modifiers) {
  // Done first so that keypad keys obey the rules below: 57400 becomes '1', and with Alt gives
  // 120. The - 1 leaves out the string's closing zero.
  if (codePoint >= kKittyKeypadFirst &&
      codePoint < kKittyKeypadFirst + static_cast<int>(sizeof kKittyKeypad) - 1)
    codePoint = static_cast<unsigned char>(kKittyKeypad[codePoint - kKittyKeypadFirst]);
  // Tested before the modifiers, which therefore do not change these keys: Alt+Enter is still
  // Enter.
  if (codePoint == 27) return key::Esc;
  if (codePoint == 13) return key::Enter;
  if (codePoint == 9) return key::Tab;
  if (codePoint == 127 || codePoint == 8) return key::Backspace;
  if (modifiers & (modifier::kAlt | modifier::kMeta)) {
    if (codePoint < 0x80) return altCharacter(static_cast<char>(codePoint));
    return std::nullopt;
  }
  if (modifiers & modifier::kCtrl) {
    // Upper and lower case differ only in a bit that the mask drops: 'c' (0x63) and 'C' (0x43)
    // both give 3.
    if ((codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z'))
      return codePoint & 0x1F;
    return std::nullopt;
  }
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    // A letter may arrive unshifted with Shift reported beside it. Other characters are passed on
    // as they came.
    if ((modifiers & modifier::kShift) && codePoint >= 'a' && codePoint <= 'z') return codePoint - 'a' + 'A';
    return codePoint;
  }
  if (codePoint < 0x20 || codePoint > 0x10FFFF) return std::nullopt;
  const auto ch = unicodeToCp437(static_cast<char32_t>(codePoint));
  // Only the upper half of code page 437 is accepted, so a character beyond ASCII cannot come out
  // as a control code or an ASCII key; é (U+00E9) gives 130.
  if (ch && *ch >= 0x80) return *ch;
  return std::nullopt;
}

}  // namespace zo::platform::keyboard
