/*
 * Draws the start screen of the edit program at fixed rows and keeps it until the Space Bar.
 */
#include "amendr_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {

void showStartScreen(platform::TextConsole& console, const FunctionKeys& keys) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  console.locate(2, 1);
  writeTitle(console, "  DATA FILE EDIT PROGRAM", color::LightCyan, color::Blue);
  // The legends come from the key table declared in runAmendr, so a text changed there changes
  // here too.
  writeAt(console, 4, 1, keys.legendLine(kStartScreenKeys, {platform::key::F1}, "      ", ""));
  writeAt(console, 5, 1, keys.legendLine(kStartScreenKeys, {platform::key::F10}, "      ", ""));
  writeAt(console, 7, 1, "      PRESS THE SPACE BAR FOR THE EDIT PROGRAM.");
  waitForTheKey(console, platform::key::Space);
}

}  // namespace zo::amendr
