#pragma once
// The 640x350, 16-colour graphics screen: an in-memory framebuffer of PC colour indices,
// with the 80x25 text grid in 8x14 cells. Pixel (0,0) is the top left.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace zo::platform {

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 350;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kCanvasTextRows = kCanvasHeight / kCellHeight;   // 25
constexpr int kCanvasTextColumns = kCanvasWidth / kCellWidth;  // 80

// The character text last drew in a cell, so a presenter that cannot show pixels may show the
// character itself where the cell still looks like it.
struct CanvasTextCell {
  unsigned char character = 0;  // code page 437
  int color = 0;
  int changedPixels = 0;  // pixels of the cell that differ from what the text drew
  friend bool operator==(const CanvasTextCell&, const CanvasTextCell&) = default;
};

// Colours are the PC's 0-15; a larger value keeps its low four bits, as the 16-colour hardware does.
class GraphicsCanvas {
 public:
  using Pixels = std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>;

  // All pixels colour 0. The pixels are zero pages of the system until drawn on: a program that
  // never shows a picture never touches them.
  GraphicsCanvas();
  GraphicsCanvas(const GraphicsCanvas& other);
  GraphicsCanvas& operator=(const GraphicsCanvas& other);
  ~GraphicsCanvas() = default;

  void clear(int color = 0);
  void point(int x, int y, int color);  // outside the screen: ignored
  // Solid, both ends included; the parts outside the screen are clipped. Steps along the axis of the
  // larger extent, one pixel per step, from the end with the smaller coordinate on that axis, and
  // takes the pixel nearest the ideal line on the other axis, an exact half going towards that first
  // end: so a line and its reverse cover the same pixels. A 45-degree line steps along x.
  void line(int x1, int y1, int x2, int y2, int color);
  void rectangle(int x1, int y1, int x2, int y2, int color);  // outline, corners in any order
  int pixel(int x, int y) const;                              // outside the screen reads 0
  // Text in the cell grid (rows and columns from 1) with the 8x14 font, as the PC's graphics modes
  // print it: the glyph's pixels in the colour and the rest of each cell in colour 0, so a number
  // written over an older one replaces it. Cells outside the 80x25 grid are left out (no wrapping,
  // no scrolling).
  void text(int row, int column, std::string_view cp437Text, int color);

  // What text last drew in the cell at row and column (from 1) since the last clear, if anything.
  std::optional<CanvasTextCell> textCell(int row, int column) const;

  const Pixels& pixels() const { return *pixels_; }
  // Counts every change, so a presenter can tell whether there is anything new to show.
  std::uint64_t generation() const { return generation_; }

  // While set, every change is made holding `lock`, so another thread holding it may read the
  // canvas (the console sets it while the canvas is shown). A copy of the canvas has none.
  void guardChangesWith(std::mutex* lock) { guard_.lock = lock; }

 private:
  struct Guard {
    std::mutex* lock = nullptr;
    Guard() = default;
    Guard(const Guard&) {}
    Guard& operator=(const Guard&) { return *this; }
  };
  std::unique_lock<std::mutex> changing() {
    return guard_.lock != nullptr ? std::unique_lock<std::mutex>(*guard_.lock)
                                  : std::unique_lock<std::mutex>();
  }

  bool setPixel(int x, int y, std::uint8_t color);  // true if the pixel changed
  bool drawGlyph(int row, int column, unsigned char character, std::uint8_t color);
  std::uint8_t* cellPixels(int row, int column) const;  // the top left pixel of a text cell

  struct FreePixels {
    void operator()(Pixels* pixels) const;
  };
  std::unique_ptr<Pixels, FreePixels> pixels_;
  // Per cell: 0 where no text was drawn, else kTextCellPresent | colour << 8 | character.
  static constexpr std::uint16_t kTextCellPresent = 0x8000;
  std::array<std::uint16_t, kCanvasTextRows * kCanvasTextColumns> textCells_{};
  std::uint64_t generation_ = 0;
  Guard guard_;
};

}  // namespace zo::platform
