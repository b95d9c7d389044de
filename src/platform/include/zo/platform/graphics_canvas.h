#pragma once
// The 640x350, 16-colour graphics screen: an in-memory framebuffer of PC colour indices,
// with the 80x25 text grid in 8x14 cells. Pixel (0,0) is the top left.

#include <array>
#include <cstdint>
#include <string_view>

namespace zo::platform {

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 350;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

class GraphicsCanvas {
 public:
  void clear(int color = 0);
  void point(int x, int y, int color);                 // outside the screen: ignored
  void line(int x1, int y1, int x2, int y2, int color);  // solid, both ends included
  void rectangle(int x1, int y1, int x2, int y2, int color);  // outline
  int pixel(int x, int y) const;                       // outside the screen reads 0
  // Text in the cell grid (rows and columns from 1), foreground only: cell background untouched.
  void text(int row, int column, std::string_view cp437Text, int color);

  const std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>& pixels() const { return pixels_; }
  // Counts every change, so a presenter can tell whether there is anything new to show.
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<std::uint8_t, kCanvasWidth * kCanvasHeight> pixels_{};
  std::uint64_t generation_ = 0;
};

}  // namespace zo::platform
