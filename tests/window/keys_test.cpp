// The window's keys: scan codes and modifiers to KeyCodes, typed text to code page 437, and the
// presses a key script plays for each KeyCode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"
#include "window/sdl_keys.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/key_script.h"

namespace zo::platform::window {
namespace {

// One row of the table below: a key press as SDL describes it and the code it must give.
struct KeyCase {
  std::string name;
  // The scan code is the key's place on the keyboard and the key code its label in the current
  // layout; they differ on layouts other than the US one.
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  Uint16 modifiers;
  std::optional<KeyCode> expected;  // nothing: the key types text
};

constexpr Uint16 kNone = KMOD_NONE;

// Lock states do not change a key that has a code of its own. Alt with a Latin letter goes by the
// label: the key in the US Y place labelled z gives Alt Z. A Cyrillic label has no such code, so
// the place decides. The keypad moves the cursor without Num Lock and types with it, and Shift
// turns that round. Ctrl with a letter gives the letter's number, so Ctrl C is 3. No code is also
// expected where nothing is typed: for Super combinations and for Shift alone.
const KeyCase kKeys[] = {
    {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, key::F1},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, key::F10},
    {"F1 with Num Lock and Caps Lock", SDL_SCANCODE_F1, SDLK_F1, KMOD_NUM | KMOD_CAPS, key::F1},
    {"Shift F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, key::extended(84)},
    {"Ctrl F4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LCTRL, key::extended(97)},
    {"Alt F4", SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT, key::extended(107)},
    {"Alt P", SDL_SCANCODE_P, SDLK_p, KMOD_LALT, key::AltP},
    {"Alt P with Caps Lock", SDL_SCANCODE_P, SDLK_p, KMOD_LALT | KMOD_CAPS, key::AltP},
    {"Alt C", SDL_SCANCODE_C, SDLK_c, KMOD_LALT, key::alt('C')},
    {"Alt Z on a German layout is the key labelled Z", SDL_SCANCODE_Y, SDLK_z, KMOD_LALT, key::alt('Z')},
    {"Alt of a Cyrillic letter is the US letter at its place", SDL_SCANCODE_P, 0x0437, KMOD_LALT, key::AltP},
    {"Alt 1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, key::extended(120)},
    {"Ctrl Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, key::CtrlLeft},
    {"Ctrl Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, key::CtrlRight},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, key::Left},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, key::Home},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, key::PgDn},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, key::Del},
    {"Shift Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, key::extended(15)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, key::Tab},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, key::Enter},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, key::Enter},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, key::Esc},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, key::Backspace},
    {"Ctrl Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, key::CtrlQ},
    {"Ctrl Y", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL, key::CtrlY},
    {"Ctrl C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, 3},
    {"keypad 8 without Num Lock is Up", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, key::Up},
    {"keypad 3 without Num Lock is PgDn", SDL_SCANCODE_KP_3, SDLK_KP_3, kNone, key::PgDn},
    {"keypad 8 with Num Lock types", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, std::nullopt},
    {"keypad 8 with Num Lock and Shift is Up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, key::Up},
    {"a letter types", SDL_SCANCODE_A, SDLK_a, kNone, std::nullopt},
    {"a capital types", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, std::nullopt},
    {"a digit types", SDL_SCANCODE_7, SDLK_7, kNone, std::nullopt},
    {"AltGr types", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, std::nullopt},
    {"Super belongs to the desktop", SDL_SCANCODE_F1, SDLK_F1, KMOD_LGUI, std::nullopt},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
};

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, ArriveAsTheirPcCodes) {
  const KeyCase& c = GetParam();
  // Both sides are optional, so a row without a code passes only if the press gives none; an
  // unexpected key fails as well as a wrong one.
  EXPECT_EQ(keyCodeOf(KeyDown{c.scancode, c.keycode, c.modifiers}), c.expected);
}

// Each row runs as a test of its own, named from its name field, so a failure points at the key.
INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys, ::testing::ValuesIn(kKeys), test::nameBy(&KeyCase::name));

// Num Lock must not hinder the switch, while Ctrl with F11 and Enter without Alt are not the
// switch. The display asks for these presses to give no key at all.
TEST(WindowKeys, AltEnterAndF11SwitchToFullScreenAndAreNoKeys) {
  EXPECT_TRUE(isFullScreenToggle({SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT}));
  EXPECT_TRUE(isFullScreenToggle({SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE}));
  EXPECT_TRUE(isFullScreenToggle({SDL_SCANCODE_F11, SDLK_F11, KMOD_NUM}));
  EXPECT_FALSE(isFullScreenToggle({SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE}));
  EXPECT_FALSE(isFullScreenToggle({SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE}));
  EXPECT_FALSE(isFullScreenToggle({SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL}));
}

TEST(WindowText, TypedTextBecomesCodePage437) {
  // ASCII characters keep their numbers, and one text event may carry many characters, which must
  // come back in order.
  EXPECT_EQ(keyCodesOfText("930712,1.5"),
            (std::vector<KeyCode>{'9', '3', '0', '7', '1', '2', ',', '1', '.', '5'}));
  // Each letter is two bytes in UTF-8 but one code: C3 A9 is U+00E9, which is 130 in code page
  // 437.
  EXPECT_EQ(keyCodesOfText("\xC3\xA9\xC3\xBC\xC3\x91"), (std::vector<KeyCode>{130, 129, 165}));  // é ü Ñ
  // A character the PC lacks (the euro sign) and a control character are left out.
  EXPECT_EQ(keyCodesOfText("a\xE2\x82\xAC\x01z"), (std::vector<KeyCode>{'a', 'z'}));
  // C3 announces one more byte. With none left the character is dropped, and nothing may be read
  // past the end.
  EXPECT_EQ(keyCodesOfText("\xC3"), std::vector<KeyCode>{});  // cut short
}

// Every key a key script can name is played as a press that the window turns into that key.
TEST(WindowScriptedPresses, EveryScriptKeyComesBackAsItself) {
  // Codes may be in the list twice, as '<' is again in the range added last; a repeat only checks
  // the same press again.
  std::vector<KeyCode> codes = {
      key::Enter, key::Esc,      key::Backspace, key::Tab,          key::Space,
      '<',        key::CtrlLeft, key::CtrlRight, key::extended(15), key::extended(97)};
  for (int n = 1; n <= 10; ++n) codes.push_back(key::functionKey(n));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    codes.push_back(key::alt(letter));
    codes.push_back(letter - 'A' + 1);  // Ctrl and the letter
    codes.push_back(letter);
    codes.push_back(letter - 'A' + 'a');
  }
  // The result is dereferenced unchecked, so each name here must be one that keyCodeForName knows.
  for (const char* name : {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"})
    codes.push_back(*keyCodeForName(name));
  // The characters of code page 437 from the space on, both ASCII and the upper half; no press is
  // asked for 127.
  for (KeyCode code = 32; code < 256; ++code)
    if (code != 127) codes.push_back(code);
  for (const KeyCode code : codes) {
    const std::optional<ScriptedPress> press = pressFor(code);
    ASSERT_TRUE(press.has_value()) << "no press gives " << code;
    // A press is either a key or text, and each goes through the function that reads that kind of
    // event. For 130 the text must be é in UTF-8, which has to come back as exactly one code, 130.
    if (press->key) {
      EXPECT_EQ(keyCodeOf(*press->key), code) << code;
      EXPECT_TRUE(press->text.empty());
    } else {
      EXPECT_EQ(keyCodesOfText(press->text), std::vector<KeyCode>{code}) << code;
    }
  }
  // A code that no key gives must yield no press, so a script cannot play a different key in its
  // place.
  EXPECT_FALSE(pressFor(key::extended(250)).has_value());
}

}  // namespace
}  // namespace zo::platform::window
