#pragma once
// The screens of a SETVALS run: the defaults screen, and the printer selection F3 leads to.

#include "zo/shared/function_keys.h"

namespace zo::platform {
class TextConsole;
}

namespace zo::setvals {

// Where the program shows its keys: the places of its key table's legends.
enum KeyPlace : int { kDefaultsScreenKeys, kAfterSaveKeys, kPrinterScreenKeys };

// The defaults screen: built from DEF1, then the selection loop, saving with Q and the wait
// for a function key after it. Never returns: the function keys leave it.
// (defaults_screen.cpp)
[[noreturn]] void changeDefaults(platform::TextConsole& console, const FunctionKeys& keys);

// The printer selection: shows MEM1's printer, asks type, port and confirmation, and rewrites
// MEM1 with the new printer when confirmed (N starts over from the file). Returns after Y.
// (printer_selection.cpp)
void selectPrinter(platform::TextConsole& console, const FunctionKeys& keys);

}  // namespace zo::setvals
