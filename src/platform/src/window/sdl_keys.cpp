/*
 * Translates SDL key presses and typed text into PC KeyCodes, and searches the same translation
 * backwards for key scripts. A press goes through keyCodeOf, which tries the named keys, the
 * keypad, the editing keys and last a character with Alt or Ctrl. A press that types gets nothing
 * there, because its text comes separately and goes through keyCodesOfText. pressFor tries its
 * candidates on these two functions, so a change to either also changes what a script can play.
 * The tables are constant and no state is kept between calls.
 */
#include "window/sdl_keys.h"

#include <array>
#include <string>

#include "keyboard/key_tables.h"
#include "zo/platform/cp437.h"

namespace zo::platform::window {
namespace {

using keyboard::NamedKey;

struct NamedScancode {
  SDL_Scancode scancode;
  NamedKey key;
};

constexpr NamedScancode kNamedKeys[] = {
    {SDL_SCANCODE_UP, NamedKey::Up},       {SDL_SCANCODE_DOWN, NamedKey::Down},
    {SDL_SCANCODE_RIGHT, NamedKey::Right}, {SDL_SCANCODE_LEFT, NamedKey::Left},
    {SDL_SCANCODE_HOME, NamedKey::Home},   {SDL_SCANCODE_END, NamedKey::End},
    {SDL_SCANCODE_INSERT, NamedKey::Ins},  {SDL_SCANCODE_DELETE, NamedKey::Del},
    {SDL_SCANCODE_PAGEUP, NamedKey::PgUp}, {SDL_SCANCODE_PAGEDOWN, NamedKey::PgDn},
    {SDL_SCANCODE_F1, NamedKey::F1},       {SDL_SCANCODE_F2, NamedKey::F2},
    {SDL_SCANCODE_F3, NamedKey::F3},       {SDL_SCANCODE_F4, NamedKey::F4},
    {SDL_SCANCODE_F5, NamedKey::F5},       {SDL_SCANCODE_F6, NamedKey::F6},
    {SDL_SCANCODE_F7, NamedKey::F7},       {SDL_SCANCODE_F8, NamedKey::F8},
    {SDL_SCANCODE_F9, NamedKey::F9},       {SDL_SCANCODE_F10, NamedKey::F10},
    {SDL_SCANCODE_F11, NamedKey::F11},     {SDL_SCANCODE_F12, NamedKey::F12},
};

// The keypad's keys while Num Lock is off (or Shift reverses it): the cursor keys of the PC.
constexpr NamedScancode kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, NamedKey::Up},    {SDL_SCANCODE_KP_2, NamedKey::Down},
    {SDL_SCANCODE_KP_6, NamedKey::Right}, {SDL_SCANCODE_KP_4, NamedKey::Left},
    {SDL_SCANCODE_KP_7, NamedKey::Home},  {SDL_SCANCODE_KP_1, NamedKey::End},
    {SDL_SCANCODE_KP_0, NamedKey::Ins},   {SDL_SCANCODE_KP_PERIOD, NamedKey::Del},
    {SDL_SCANCODE_KP_9, NamedKey::PgUp},  {SDL_SCANCODE_KP_3, NamedKey::PgDn},
};

// Enter, Esc, Backspace and Tab: plain, with Shift, Ctrl, Alt (an extended code for those > 255).
struct EditingKey {
  SDL_Scancode scancode;
  KeyCode plain, shift, ctrl, alt;
};

constexpr EditingKey kEditingKeys[] = {
    {SDL_SCANCODE_RETURN, key::Enter, key::Enter, 10, key::extended(28)},
    {SDL_SCANCODE_KP_ENTER, key::Enter, key::Enter, 10, key::extended(166)},
    {SDL_SCANCODE_ESCAPE, key::Esc, key::Esc, key::Esc, key::extended(1)},
    {SDL_SCANCODE_BACKSPACE, key::Backspace, key::Backspace, 127, key::extended(14)},
    {SDL_SCANCODE_TAB, key::Tab, key::extended(15), key::extended(148), key::extended(165)},
};

// Each KMOD mask covers the left and the right key. Num Lock is not among the bits; keyCodeOf
// looks at it separately for the keypad.
int modifierBits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= keyboard::modifier::kShift;
  if (mod & KMOD_CTRL) bits |= keyboard::modifier::kCtrl;
  if (mod & KMOD_ALT) bits |= keyboard::modifier::kAlt;
  return bits;
}

// The character of the key at this place on a US keyboard, or 0.
char usCharacterOf(SDL_Scancode scancode) {
  // SDL numbers the letters in order, so an offset from A is enough. The digits run from 1 to 9
  // with 0 after the 9, which is why 0 has its own case below.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_SPACE:
      return ' ';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

// The character a key stands for on the layout, if it is plain ASCII; else the US key at the
// same place, so Alt and Ctrl with a letter work on any layout.
char asciiOf(const KeyDown& key) {
  // An SDL keycode is the unshifted character of the layout: the key at the US Y's place gives 'z'
  // on a German keyboard. A Cyrillic letter lies above 126 and falls through to its place on the
  // US keyboard.
  if (key.keycode >= 32 && key.keycode < 127) return static_cast<char>(key.keycode);
  return usCharacterOf(key.scancode);
}

// Letters give 1 to 26 in either case, so 'c' gives 3. The keys 6, - and 2 stand for the ^, _ and
// @ they carry with Shift on a US keyboard, since the character passed in is the unshifted one.
std::optional<KeyCode> ctrlCharacter(char ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 1;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 1;
  switch (ch) {
    case '[':
      return 27;
    case '\\':
      return 28;
    case ']':
      return 29;
    case '6':
      return 30;
    case '-':
      return 31;
    case '2':
      return key::extended(3);  // the NUL character arrives as an extended code
    default:
      return std::nullopt;
  }
}

std::optional<KeyCode> altPunctuation(char ch) {
  switch (ch) {
    case '[':
      return key::extended(26);
    case ']':
      return key::extended(27);
    case ';':
      return key::extended(39);
    case '\'':
      return key::extended(40);
    case '`':
      return key::extended(41);
    case '\\':
      return key::extended(43);
    case ',':
      return key::extended(51);
    case '.':
      return key::extended(52);
    case '/':
      return key::extended(53);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyCode> keyCodeOf(const KeyDown& key) {
  const Uint16 mod = key.modifiers;
  // AltGr types a character; the Super key belongs to the desktop.
  if (mod & (KMOD_MODE | KMOD_GUI)) return std::nullopt;
  const int bits = modifierBits(mod);
  // Keys that type nothing are looked up by scan code before any character is considered, so the
  // layout has no say in them.
  for (const NamedScancode& named : kNamedKeys) {
    if (named.scancode == key.scancode) return keyboard::pcKeyCode(named.key, bits);
  }
  const bool numLock = (mod & KMOD_NUM) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  for (const NamedScancode& named : kKeypadKeys) {
    if (named.scancode != key.scancode) continue;
    // Shift reverses Num Lock: exactly one of the two gives a digit. With both, or neither, the
    // key is a cursor key; Shift is then taken out of the bits, as it only served to undo Num Lock
    // and must not turn the arrow into a shifted one.
    if (numLock != shift) return std::nullopt;  // a digit, typed as text
    return keyboard::pcKeyCode(named.key, bits & ~keyboard::modifier::kShift);
  }
  for (const EditingKey& editing : kEditingKeys) {
    if (editing.scancode != key.scancode) continue;
    // Alt is tested before Ctrl, here and for characters below, so Ctrl+Alt+Enter gives the Alt
    // code.
    if (mod & KMOD_ALT) return editing.alt;
    if (mod & KMOD_CTRL) return editing.ctrl;
    return (mod & KMOD_SHIFT) ? editing.shift : editing.plain;
  }
  const char ch = asciiOf(key);
  if (ch == 0) return std::nullopt;
  if (mod & KMOD_ALT) {
    if (auto code = keyboard::altCharacter(ch)) return code;
    return altPunctuation(ch);
  }
  if (mod & KMOD_CTRL) return ctrlCharacter(ch);
  return std::nullopt;  // a character: its text follows
}

// F11 and Alt+Enter have KeyCodes of their own as well, so this must be asked before keyCodeOf, as
// pressFor does. Shift+F11 and Alt+F11 are no toggles and remain keys for the program; Ctrl or
// Super rules out both.
bool isFullScreenToggle(const KeyDown& key) {
  if (key.modifiers & (KMOD_CTRL | KMOD_GUI)) return false;
  if (key.scancode == SDL_SCANCODE_F11) return (key.modifiers & (KMOD_ALT | KMOD_SHIFT)) == 0;
  return (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.modifiers & KMOD_ALT) != 0;
}

std::vector<KeyCode> keyCodesOfText(std::string_view utf8) {
  std::vector<KeyCode> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The leading bits of the first byte give the length; 0 marks a byte that cannot begin a
    // character. When a sequence is cut off at the end, its first byte is skipped and the
    // continuation bytes left over are then skipped one by one in the same way.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;  // not UTF-8: skipped
      continue;
    }
    // The mask keeps the payload bits of the first byte. For the bytes C3 A9 the length is 2 and
    // the mask 1F, which leaves 3; with the 29 of the second byte that makes E9, the letter é.
    char32_t point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (int k = 1; k < length; ++k)
      point = point << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    if (point < 32 || point == 127) continue;  // control characters come as keys
    if (const auto ch = unicodeToCp437(point)) codes.push_back(*ch);
  }
  return codes;
}

std::optional<ScriptedPress> pressFor(KeyCode code) {
  if (code >= 32 && code <= 255 && code != 127) {
    std::string text;
    appendCp437AsUtf8(text, static_cast<std::uint8_t>(code));
    // Text is used only if it comes back as the same single code through keyCodesOfText; otherwise
    // the search among the keys goes on. Codes below 32 and 127 are not tried as text, because
    // that function drops control characters.
    if (keyCodesOfText(text) == std::vector<KeyCode>{code}) return ScriptedPress{std::nullopt, text};
  }
  // The first key and modifiers that give the code, trying the plainest presses first.
  constexpr std::array<Uint16, 7> kModifiers = {
      KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_LCTRL | KMOD_LSHIFT, KMOD_LALT | KMOD_LSHIFT,
      KMOD_NUM};
  // Modifiers form the outer loop, so a plain press of any key is preferred to a modified press of
  // an earlier one. Code 3, for instance, is what Ctrl with the C key gives, by way of 'c' in
  // ctrlCharacter.
  for (const Uint16 mod : kModifiers) {
    for (int sc = SDL_SCANCODE_A; sc < SDL_SCANCODE_APP1; ++sc) {
      const auto scancode = static_cast<SDL_Scancode>(sc);
      // The keycode comes from the US table and not from the current layout, so a script gives the
      // same presses on every machine.
      const KeyDown key{scancode, static_cast<SDL_Keycode>(usCharacterOf(scancode)), mod};
      // The window would take such a press as a switch of its size, so it cannot stand for a code.
      if (isFullScreenToggle(key)) continue;
      if (keyCodeOf(key) == code) return ScriptedPress{key, {}};
    }
  }
  return std::nullopt;
}

}  // namespace zo::platform::window
