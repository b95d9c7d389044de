/*
 * Keeps colours, print zones, number input and clearing alike on the text screens.
 */
#include "screen_text.h"

#include <string>

namespace zo::plotrix {

namespace {
constexpr int kPrintZoneWidth = 14;
}

void setForeground(platform::TextConsole& console, int foreground) {
  console.setColor(foreground, kScreenBackground);
}

void advanceToNextPrintZone(platform::TextConsole& console) {
  const int column = console.cursorColumn();
  // Columns count from 1: from column 6 the next zone starts at 15, so nine spaces are written.
  const int nextZoneStart = ((column - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
  // A zone that would not fit whole on the line is not used.
  if (nextZoneStart + kPrintZoneWidth - 1 > platform::kColumns) {
    console.writeLine();
    return;
  }
  console.write(std::string(static_cast<std::size_t>(nextZoneStart - column), ' '));
}

float readNumberOrEmpty(platform::TextConsole& console) { return console.readNumbers({}, 1).front(); }

void clearToStandardScreen(platform::TextConsole& console) {
  // The text window is reset first so that the clearing covers the whole screen.
  console.resetTextWindow();
  setForeground(console, color::LightCyan);
  console.clear();
}

}  // namespace zo::plotrix
