/*
 * Fits the 4:3 picture into a window and maps window points back to text cells. Both use 64-bit
 * products, so large sizes do not overflow.
 */
#include "window/picture_area.h"

#include <cstdint>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform::window {

Area pictureArea(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  Area area;
  // A window of 1000 by 600 is wider than 4:3 (3000 >= 2400): the height stays 600, the width
  // becomes 800, and 100 columns stay free on each side.
  if (static_cast<std::int64_t>(windowWidth) * 3 >= static_cast<std::int64_t>(windowHeight) * 4) {
    area.height = windowHeight;
    area.width = static_cast<int>((static_cast<std::int64_t>(windowHeight) * 4 + 1) / 3);
  } else {
    area.width = windowWidth;
    area.height = static_cast<int>((static_cast<std::int64_t>(windowWidth) * 3 + 2) / 4);
  }
  if (area.width > windowWidth) area.width = windowWidth;
  if (area.height > windowHeight) area.height = windowHeight;
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

std::optional<CellPosition> cellAt(const Area& picture, int x, int y) {
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  // The right and bottom edges are exclusive, which keeps the column and row within the screen.
  if (x < picture.x || y < picture.y || x >= picture.x + picture.width || y >= picture.y + picture.height)
    return std::nullopt;
  // In that 800-wide picture, x = 110 is 10 in, pixel 8 of 640, so column 2.
  const auto pixelX = static_cast<std::int64_t>(x - picture.x) * kCanvasWidth / picture.width;
  const auto pixelY = static_cast<std::int64_t>(y - picture.y) * kCanvasHeight / picture.height;
  return CellPosition{static_cast<int>(pixelY / kCellHeight) + 1, static_cast<int>(pixelX / kCellWidth) + 1};
}

}  // namespace zo::platform::window
