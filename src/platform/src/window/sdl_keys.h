#pragma once
// Keys of the window as the programs' KeyCodes: keys that type nothing (function keys, arrows,
// Enter, Esc, Ctrl and Alt with a key) from the keyboard's scan codes and modifiers; typed
// characters from SDL's text input, so every keyboard layout types what its keys show.

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/key_codes.h"

namespace zo::platform::window {

struct KeyDown {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;  // what the layout puts on the key
  Uint16 modifiers = KMOD_NONE;
};

// The KeyCode of a key press that types nothing, or nothing when the key types a character (its
// text arrives as text input) or has no code on a PC.
std::optional<KeyCode> keyCodeOf(const KeyDown& key);

// Whether the key switches between a window and the full screen (Alt+Enter, F11).
bool isFullScreenToggle(const KeyDown& key);

// Typed text (UTF-8) as code page 437 characters; characters the PC lacks are left out.
std::vector<KeyCode> keyCodesOfText(std::string_view utf8);

// Key presses that give `code` on a US keyboard with no lock on, as a key script plays them:
// text input for a character the keyboard types, else the key and its modifiers. Nothing when
// no key gives it.
struct ScriptedPress {
  std::optional<KeyDown> key;
  std::string text;  // UTF-8, when the press is typed text
};
std::optional<ScriptedPress> pressFor(KeyCode code);

}  // namespace zo::platform::window
