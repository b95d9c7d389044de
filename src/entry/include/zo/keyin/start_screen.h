#pragma once
// KEYIN's start screen and its six function keys. F1, F2, F5, F7 and F8, once armed here,
// stay live for the whole run; F10 is switched off by the manual entry and on again by the
// automatic entry.

#include "zo/keyin/keyin_run.h"

namespace zo::keyin {

inline constexpr std::string_view kHelpKeysLine =
    "<F1>  ... MANUAL ENTRY HELP    <F2> ... CIS DATA ENTRY HELP";

// Arms the six keys with their actions and makes them live.
void armFunctionKeys(KeyinRun& run);

// Draws the start screen and waits; an ordinary key draws it again. Left only through a
// function key.
[[noreturn]] void runStartScreen(KeyinRun& run);

}  // namespace zo::keyin
