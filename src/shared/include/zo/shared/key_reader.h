#pragma once
// One key press as a KeyCode, with the program's key traps live while it waits.

#include "zo/platform/key_codes.h"

namespace zo::platform {
class TextConsole;
}

namespace zo {

// Looks for a pending key until there is one and returns its code: the character code of an
// ordinary key, 256 x the scan code of an extended key. A trapped key acts at once and never
// arrives here.
platform::KeyCode readKeyCode(platform::TextConsole& console);

}  // namespace zo
