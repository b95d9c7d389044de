#pragma once
// Where the 640x350 picture stands in a window of any size: the largest area of the PC screen's
// 4:3 shape, centred, the rest black.

#include <optional>

namespace zo::platform::window {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

Area pictureArea(int windowWidth, int windowHeight);

struct CellPosition {
  int row = 0, column = 0;  // from 1
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The text cell under a point of the window; nothing outside the picture.
std::optional<CellPosition> cellAt(const Area& picture, int x, int y);

}  // namespace zo::platform::window
