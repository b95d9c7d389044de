#pragma once
// How the headless trace writes a screen: readable text for people and a fixed layout for
// tests. The format is described in docs/headless.md.

#include <string>
#include <string_view>

#include "zo/platform/console_backend.h"
#include "zo/platform/cp437.h"  // appendCp437AsUtf8
#include "zo/platform/screen.h"

namespace zo::platform {

std::string_view waitKindName(WaitKind why);  // "key", "line", "onekey", "waitforkey", "pause", "poll"

// The block for one screen: the header line "screen wait=<kind>", 25 rows of characters
// between bars, 25 rows of foreground and 25 of background colours as hex digits, the cursor,
// and "end screen". Every line ends with '\n'.
std::string formatTraceScreen(const Screen& screen, WaitKind why);

}  // namespace zo::platform
