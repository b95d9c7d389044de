/*
 * Writes a screen as plain text in a fixed order: a header with the wait reason, the characters
 * between bars, a hex digit per cell for the foreground and then the background colours, the
 * cursor, and an end line. Everything is appended to one string, and rows and columns count from
 * 1.
 */
#include "zo/platform/trace_format.h"

#include "zo/platform/cp437.h"

namespace zo::platform {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string_view waitKindName(WaitKind why) {
  // clang-format off
  switch (why) {
    case WaitKind::Key: return "key";
    case WaitKind::Line: return "line";
    case WaitKind::OneKey: return "onekey";
    case WaitKind::WaitForKey: return "waitforkey";
    case WaitKind::Pause: return "pause";
    case WaitKind::Poll: return "poll";
  }
  // clang-format on
  return "unknown";
}

std::string formatTraceScreen(const Screen& screen, WaitKind why) {
  std::string out = "screen wait=" + std::string(waitKindName(why)) + "\n";
  for (int row = 1; row <= kRows; ++row) {
    out += '|';
    for (int column = 1; column <= kColumns; ++column) appendCp437AsUtf8(out, screen.at(row, column).ch);
    out += "|\n";
  }
  for (const char* plane : {"fg ", "bg "}) {
    // The label's first letter also selects the colour to read, so the two labels must keep
    // different first letters.
    const bool foreground = plane[0] == 'f';
    for (int row = 1; row <= kRows; ++row) {
      out += plane;
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = screen.at(row, column);
        // The mask keeps the index within the 16 digits: colour 14 gives 'E', and 31 would give
        // 'F'.
        out += kHex[(foreground ? cell.fg : cell.bg) & 15];
      }
      out += '\n';
    }
  }
  out += "cursor " + std::to_string(screen.cursorRow) + " " + std::to_string(screen.cursorColumn) + " " +
         (screen.cursorVisible ? "visible " : "hidden ") + std::to_string(screen.cursorShape.firstLine) +
         " " + std::to_string(screen.cursorShape.lastLine) + "\n";
  out += "end screen\n";
  return out;
}

}  // namespace zo::platform
