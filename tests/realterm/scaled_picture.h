#pragma once
// Where a terminal with sixel graphics must show the 640x350 canvas, stated for the tests on
// their own: the largest area of the text area above its last row (and of the largest sixel
// image the terminal takes) that keeps the PC screen's 4:3 shape, each side a whole multiple of the canvas
// where that loses less than 5%, centred to the cell; every screen pixel shows the canvas pixel nearest its
// place (rounded down), so no line is thinned or blurred. In an area smaller than the canvas the
// picture is smaller, and each of its pixels is lit where any canvas pixel it covers is.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace zo::realterm::testing {

struct Picture {
  int left = 0, top = 0, width = 640, height = 350;  // within the text area
};

inline int wholeMultipleWhereClose(int size, int unit) {
  const int whole = size / unit;
  return whole >= 1 && whole * unit * 100 >= size * 95 ? whole * unit : size;
}

inline Picture expectedPicture(int textWidth, int textHeight, int cellWidth, int cellHeight,
                               int limitWidth = 1000, int limitHeight = 1000) {
  // A sixel image never reaches the last text row (it would scroll the screen or be cut).
  const int usableWidth = std::min(textWidth, limitWidth),
            usableHeight = std::min(textHeight - cellHeight, limitHeight);
  int width = std::min(usableWidth, usableHeight * 4 / 3);
  int height = width * 3 / 4;
  // Smaller than the canvas only where the area is.
  if (width < 640 && usableWidth >= 640 && usableHeight >= 350) {
    width = 640;
    height = std::min(usableHeight, 480);
  }
  width = wholeMultipleWhereClose(width, 640);
  height = wholeMultipleWhereClose(height, 350);
  return {(textWidth - width) / 2 / cellWidth * cellWidth,
          (textHeight - height) / 2 / cellHeight * cellHeight, width, height};
}

// The share of the picture's pixels (every `step`th) for which `same(screen x, screen y, canvas
// x, canvas y)` holds, the picture's top left on the screen at (x, y).
inline double scaledMatch(const Picture& picture, int x, int y, int step,
                          const std::function<bool(int, int, int, int)>& same) {
  long all = 0, alike = 0;
  for (int py = 0; py < picture.height; py += step) {
    for (int px = 0; px < picture.width; px += step) {
      ++all;
      alike += same(x + px, y + py, px * 640 / picture.width, py * 350 / picture.height) ? 1 : 0;
    }
  }
  return all == 0 ? 0 : static_cast<double>(alike) / static_cast<double>(all);
}

}  // namespace zo::realterm::testing
