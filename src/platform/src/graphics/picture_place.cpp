#include "zo/platform/picture_place.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zo::platform {

bool PicturePlace::shrunk() const { return width < kCanvasWidth || height < kCanvasHeight; }

int PicturePlace::colorAt(const GraphicsCanvas& canvas, int x, int y) const {
  if (x < left || y < top || x >= left + width || y >= top + height) return 0;
  const auto first = [](int at, int size, int canvasSize) {
    return static_cast<int>(static_cast<long>(at) * canvasSize / size);
  };
  const int column = first(x - left, width, kCanvasWidth), row = first(y - top, height, kCanvasHeight);
  if (!shrunk()) return canvas.pixel(column, row);
  // The canvas pixels this one covers: drawn when any of them is, in the colour of the most.
  return colorCovering(canvas, column, std::max(column + 1, first(x - left + 1, width, kCanvasWidth)), row,
                       std::max(row + 1, first(y - top + 1, height, kCanvasHeight)));
}

// Most pixels cover one colour alone, seen without counting: the union of their bits is then
// their intersection.
int colorCovering(const GraphicsCanvas& canvas, int c0, int c1, int r0, int r1) {
  const std::uint8_t* pixels = canvas.pixels().data();
  unsigned any = 0, all = 0x0F;
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      any |= pixels[r * kCanvasWidth + c];
      all &= pixels[r * kCanvasWidth + c];
    }
  }
  if ((any & 0x0F) == all) return static_cast<int>(all);
  std::array<int, 16> covered{};
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) ++covered[static_cast<std::size_t>(pixels[r * kCanvasWidth + c] & 0x0F)];
  }
  int chosen = 0;
  for (int c = 1; c < 16; ++c) {
    if (covered[static_cast<std::size_t>(c)] > (chosen == 0 ? 0 : covered[static_cast<std::size_t>(chosen)]))
      chosen = c;
  }
  return chosen;
}

PixelRect PicturePlace::onTerminal(const PixelRect& canvasRect) const {
  // Terminal pixel x shows canvas column floor((x - left) * 640 / width): canvas column c covers
  // x from ceil(c * width / 640) on.
  // A picture smaller than the canvas: terminal pixel x covers canvas columns from
  // floor((x - left) * 640 / width) up to where the next one starts, so the first pixel that
  // covers column c is floor(c * width / 640).
  const auto firstX = [&](int c) {
    return left + static_cast<int>((static_cast<long>(c) * width + kCanvasWidth - 1) / kCanvasWidth);
  };
  const auto firstY = [&](int r) {
    return top + static_cast<int>((static_cast<long>(r) * height + kCanvasHeight - 1) / kCanvasHeight);
  };
  const int x0 = width < kCanvasWidth
                     ? left + static_cast<int>(static_cast<long>(canvasRect.x0) * width / kCanvasWidth)
                     : firstX(canvasRect.x0);
  const int y0 = height < kCanvasHeight
                     ? top + static_cast<int>(static_cast<long>(canvasRect.y0) * height / kCanvasHeight)
                     : firstY(canvasRect.y0);
  return {x0, y0, firstX(canvasRect.x1), firstY(canvasRect.y1)};
}

}  // namespace zo::platform
