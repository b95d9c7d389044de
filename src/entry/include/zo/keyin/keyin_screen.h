#pragma once
// Small writing helpers of KEYIN's screens, all on the program's blue background.

#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"

namespace zo::keyin {

inline constexpr int kScreenForeground = color::LightCyan;
inline constexpr int kScreenBackground = color::Blue;

// `text` at row, column in `foreground` on blue; the colour stays set.
void writeAt(platform::TextConsole& console, int row, int column, std::string_view text,
             int foreground = kScreenForeground);
// `text` at the cursor in `foreground` on blue.
void writeIn(platform::TextConsole& console, std::string_view text, int foreground);
// Blanks `count` columns of `row` from `column` in the screen colours.
void blankColumns(platform::TextConsole& console, int row, int column, int count);
// Blanks rows `first` .. `last` whole.
void blankRows(platform::TextConsole& console, int first, int last);
// The rows of a message written from `column`: the message whole where it fits before the end
// of the row, otherwise a sentence a row.
std::vector<std::string> messageRows(std::string_view message, int column);
// The screen colours, light cyan on blue.
void screenColors(platform::TextConsole& console);

}  // namespace zo::keyin
