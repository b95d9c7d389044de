/*
 * Draws the opening screen of the deletion program and holds it until the Space Bar, and supplies
 * the setColor helper that fixes the background to blue.
 */
#include "pruner_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/prompts.h"

namespace zo::pruner {

void setColor(platform::TextConsole& console, int foreground) { console.setColor(foreground, color::Blue); }

void showStartScreen(platform::TextConsole& console, const FunctionKeys& keys) {
  setColor(console, color::LightCyan);
  console.clear();
  console.writeLine();
  console.writeLine("  DATA DELETION PROGRAM");
  console.writeLine();
  // One legend a line: each call passes a single key, so the separator is left empty.
  for (const platform::KeyCode key : {platform::key::F1, platform::key::F10})
    console.writeLine(keys.legendLine(kStartScreenKeys, {key}, "      ", ""));
  console.writeLine();
  console.writeLine("      PRESS THE SPACE BAR FOR THE PROGRAM.");
  waitForTheKey(console, platform::key::Space);
}

}  // namespace zo::pruner
