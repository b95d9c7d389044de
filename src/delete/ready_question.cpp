/*
 * Asks for the last go-ahead before a deletion, looping over single keys until the Space Bar
 * returns control to the caller.
 */
#include <string>

#include "pruner_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/screen_pieces.h"

namespace zo::pruner {

void waitForConfirmation(platform::TextConsole& console) {
  // The bar of keys goes: from here on only Esc leaves.
  statusLine(console, "", color::Red, color::LightGrey, color::LightCyan, color::Blue);
  blankRow(console, 24);
  console.writeLine("If you are ready press the Space Bar to continue or ESC to abort.");
  for (;;) {
    const platform::KeyCode pressed = console.readKey();
    if (pressed == platform::key::Space) return;
    // Enter is refused, not taken as consent; the loop then reads the next key.
    if (pressed == platform::key::Enter) refusalTone(console);
  }
}

}  // namespace zo::pruner
