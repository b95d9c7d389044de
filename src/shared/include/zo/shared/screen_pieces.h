#pragma once
// Pieces every program's screens are made of: text at a place, the title with its version
// label, the status bar on the bottom row, a blank row, the refusal tone, and the "press a
// key, back to the menu" ending. The questions the programs ask are in prompts.h.

#include <string_view>

namespace zo::platform {
class TextConsole;
struct Machine;
}  // namespace zo::platform

namespace zo {

// The version label every title carries, in light blue.
inline constexpr std::string_view kVersionLabel = "(201.01)";
// The line under a program's message that the daily file is missing or too short: how days
// come in.
inline constexpr std::string_view kBringDaysIn =
    "BRING DAYS IN: DATA MENU > IMPORT DAYS FROM A FILE, brx import OR brx demo";
// The refusal tone of a key a menu-like screen does not take: 999 Hz for one clock tick.
inline constexpr int kRefusalToneHz = 999;
inline constexpr double kRefusalToneTicks = 1;

// Writes `text` from row `row`, column `column` (from 1) in the current colours.
void writeAt(platform::TextConsole& console, int row, int column, std::string_view text);
// The same in `foreground` on `background`; the colour stays set.
void writeAt(platform::TextConsole& console, int row, int column, std::string_view text, int foreground,
             int background);

// Writes `title` at the cursor in colour `foreground` on `background`, then " (201.01)" in
// light blue, then sets the colour back to `foreground` on `background`. No line end.
void writeTitle(platform::TextConsole& console, std::string_view title, int foreground, int background);

// The status bar: `bar` on row 25 from column 1 in `foreground` on `background`, padded with
// blanks to column 80 (a longer bar is cut there) without scrolling; then the colour is set to
// `afterForeground` on `afterBackground` (the screen's own colours) and the cursor is put back
// where it was. A program's bar is made of its keys' legends (FunctionKeys::legendLine).
void statusLine(platform::TextConsole& console, std::string_view bar, int foreground, int background,
                int afterForeground, int afterBackground);

// Blanks the whole of row `row` in the current colours without moving the cursor.
void blankRow(platform::TextConsole& console, int row);

// The 999 Hz tone for one clock tick.
void refusalTone(platform::TextConsole& console);

// Writes `message` as a line in light red, sets light cyan on blue, waits for one key and
// switches to the main menu. Never returns.
[[noreturn]] void pressKeyThenMenu(platform::Machine& machine, std::string_view message);

}  // namespace zo
