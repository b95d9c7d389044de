/*
 * Writes and blanks text in the screen colours, and splits long messages into rows the callers
 * place one below another.
 */
#include <algorithm>
#include <string>

#include "keyin_steps.h"
#include "zo/platform/screen.h"
#include "zo/shared/screen_pieces.h"

namespace zo::keyin {

void writeIn(platform::TextConsole& console, std::string_view text, int foreground) {
  console.setColor(foreground, kScreenBackground);
  console.write(text);
}

void blankColumns(platform::TextConsole& console, int row, int column, int count) {
  writeAt(console, row, column, std::string(static_cast<std::size_t>(count), ' '), kScreenForeground,
          kScreenBackground);
}

void blankRows(platform::TextConsole& console, int first, int last) {
  for (int row = first; row <= last; ++row) blankColumns(console, row, 1, platform::kColumns);
}

// From column 2 of an 80-column row, 79 characters still fit whole. A longer message is cut after
// each full stop followed by a blank, and that blank is dropped: "A. B." would give "A." and "B.".
// An empty message gives one empty row.
std::vector<std::string> messageRows(std::string_view message, int column) {
  if (static_cast<int>(message.size()) <= platform::kColumns - column + 1) return {std::string(message)};
  std::vector<std::string> sentences;
  while (!message.empty()) {
    const std::size_t end = message.find(". ");
    sentences.emplace_back(message.substr(0, end == std::string_view::npos ? message.size() : end + 1));
    message.remove_prefix(end == std::string_view::npos ? message.size() : end + 2);
  }
  return sentences;
}

void blankEcho(platform::TextConsole& console, int row, int column) {
  // The line end leaves the cursor one row below the echo; the maximum keeps the range from ending
  // above the row it starts on.
  const int lastRow = std::max(row, console.cursorRow() - 1);
  blankColumns(console, row, column, platform::kColumns - column + 1);
  if (lastRow > row) blankRows(console, row + 1, lastRow);
}

void screenColors(platform::TextConsole& console) { console.setColor(kScreenForeground, kScreenBackground); }

}  // namespace zo::keyin
