/*
 * Positioned and coloured writes, with blanking built on top: blankRows calls blankColumns, which
 * writes spaces through writeAt and so also leaves the screen colours set.
 */
#include "zo/keyin/keyin_screen.h"

#include <string>

#include "zo/platform/screen.h"

namespace zo::keyin {

void writeAt(platform::TextConsole& console, int row, int column, std::string_view text, int foreground) {
  console.setColor(foreground, kScreenBackground);
  console.locate(row, column);
  console.write(text);
}

void writeIn(platform::TextConsole& console, std::string_view text, int foreground) {
  console.setColor(foreground, kScreenBackground);
  console.write(text);
}

void blankColumns(platform::TextConsole& console, int row, int column, int count) {
  // The count must not be negative: the cast would turn it into a huge length.
  writeAt(console, row, column, std::string(static_cast<std::size_t>(count), ' '));
}

void blankRows(platform::TextConsole& console, int first, int last) {
  // Both end rows are included; nothing is blanked when first is greater than last.
  for (int row = first; row <= last; ++row) blankColumns(console, row, 1, platform::kColumns);
}

void screenColors(platform::TextConsole& console) { console.setColor(kScreenForeground, kScreenBackground); }

}  // namespace zo::keyin
