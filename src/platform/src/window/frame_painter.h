#pragma once
// The PC display as one 640x350 picture of colour indices: the text screen drawn with the 8x14
// font (as the PC's EGA text mode shows it) or the graphics canvas as it stands.

#include <array>
#include <cstdint>
#include <optional>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/screen.h"

namespace zo::platform::window {

using Frame = std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>;

// The scan lines of a 14-line cell that the cursor covers, first and last from 0 at the top.
struct CursorLines {
  int first = 0;
  int last = 0;
  friend bool operator==(const CursorLines&, const CursorLines&) = default;
};

// A shape given in the 8 scan lines of a CGA cell (both lines 0-7) is scaled to the 14 lines of
// the cell, as the EGA BIOS does; larger values are taken as they are, clipped to the cell. A
// first line after the last shows no cursor.
std::optional<CursorLines> cursorScanLines(const CursorShape& shape);

// The text screen; the cursor, when visible, in the foreground colour of its cell while `cursorOn`
// (the blink's bright half).
void paintText(const Screen& screen, bool cursorOn, Frame& frame);

}  // namespace zo::platform::window
