#pragma once
// Small writing helpers shared by PLOTRIX's text screens. Every screen of the program draws
// on background colour 1 (blue), so colours are given by their foreground alone.

#include <string_view>

#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"

namespace zo::plotrix {

constexpr int kScreenBackground = color::Blue;

void setForeground(platform::TextConsole& console, int foreground);

// Moves on to the start of the next 14-column print zone, as a comma between two printed
// items does; past the last zone of the line it starts a new line.
void advanceToNextPrintZone(platform::TextConsole& console);

// A typed number; an empty line (Enter alone) counts as 0, as the prompts offer it ("PRESS
// ENTER TO USE ..."). Text that is not a number gives "?Redo from start" and is read again.
float readNumberOrEmpty(platform::TextConsole& console);

// Clears the whole screen in colour 11 on 1 with the cursor at the top left.
void clearToStandardScreen(platform::TextConsole& console);

}  // namespace zo::plotrix
