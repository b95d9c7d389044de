#pragma once
// The screen shown when the user leaves the suite from the indicator menu.

#include "zo/platform/text_console.h"

namespace zo::plotrix {

// The thank-you panel; returns after the next key.
void showFarewellScreen(platform::TextConsole& console);

}  // namespace zo::plotrix
