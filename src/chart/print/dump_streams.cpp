#include "zo/chart/print/dump_streams.h"

#include <cstring>

#include "zo/platform/graphics_canvas.h"

namespace zo::chart {
namespace {

using platform::GraphicsCanvas;

constexpr int kDotsPerByte = 8;
constexpr int kBottomY = platform::kCanvasHeight - 1;  // 349

// The canvas's pixels read straight from its framebuffer: a dump reads every pixel of the
// screen, so each read is a load, not a call.
class ScreenPixels {
 public:
  explicit ScreenPixels(const GraphicsCanvas& canvas) : pixels_(canvas.pixels().data()) {}
  // 1 where the pixel has a colour other than 0; a position outside the screen reads 0.
  unsigned dot(int x, int y) const {
    if (x < 0 || x >= platform::kCanvasWidth || y < 0 || y >= platform::kCanvasHeight) return 0;
    return pixels_[static_cast<std::size_t>(y * platform::kCanvasWidth + x)] != 0 ? 1u : 0u;
  }

 private:
  const std::uint8_t* pixels_;
};

// Band `band` covers x = 8 band ... 8 band + 7; its columns run from the bottom of the screen up.
std::uint8_t dotMatrixUnitByte(const GraphicsCanvas& canvas, int band, int column) {
  return dotMatrixByte(canvas, band * kDotsPerByte, kBottomY - column);
}

// Raster row x; its groups run from the bottom of the screen up, eight pixels each.
std::uint8_t laserUnitByte(const GraphicsCanvas& canvas, int x, int group) {
  return laserByte(canvas, x, kBottomY - kDotsPerByte * group);
}

}  // namespace

// Esc "A" 8: line spacing 8/72 inch, one band a line. Esc "K" 94 1: 350 columns of single-density
// bit image. The page ends with a form feed and Esc "@" (reset).
// Esc is written \033 so that no letter after it can be read as part of the escape.
const DumpFormat kDotMatrixFormat{
    std::string_view("\033A\010", 3),
    std::string_view("\033K\136\001", 4),
    "\r\n",
    std::string_view("\014\033@", 3),
    platform::kCanvasWidth / kDotsPerByte,
    platform::kCanvasHeight,
    &dotMatrixUnitByte,
};

// Reset, 75 dots per inch, start raster graphics at the current position, vertical motion
// index 0 (so the CR LF after each row leaves the paper where it is); each row is Esc "*b44W"
// and 44 bytes; end raster graphics and reset, which ejects the page.
const DumpFormat kLaserFormat{
    "\033E\r\n\033*t75R\r\n\033*r1A\r\n\033&l0C\r\n",
    "\033*b44W",
    "\r\n",
    "\033*rB\r\n\033E\r\n",
    platform::kCanvasWidth,
    (platform::kCanvasHeight + kDotsPerByte - 1) / kDotsPerByte,
    &laserUnitByte,
};

std::uint8_t dotMatrixByte(const GraphicsCanvas& canvas, int x0, int y) {
  unsigned dots = 0;
  if (x0 >= 0 && x0 + kDotsPerByte <= platform::kCanvasWidth && y >= 0 && y < platform::kCanvasHeight) {
    // The whole byte on the screen (as in every dump): its eight pixels read in a row at once.
    std::uint64_t row;
    std::memcpy(&row, canvas.pixels().data() + static_cast<std::size_t>(y * platform::kCanvasWidth + x0),
                sizeof row);
    // 1 in each byte whose pixel is lit (a colour is at most 15), then those eight bits gathered,
    // the first pixel (the lowest byte) the highest bit.
    const std::uint64_t lit = (row | row >> 1 | row >> 2 | row >> 3) & 0x0101010101010101u;
    dots = static_cast<unsigned>((lit * 0x8040201008040201u) >> 56);
  } else {
    const ScreenPixels pixels(canvas);
    for (int i = 0; i < kDotsPerByte; ++i) dots = (dots << 1) | pixels.dot(x0 + i, y);
  }
  return sendableDotByte(static_cast<std::uint8_t>(dots));
}

std::uint8_t laserByte(const GraphicsCanvas& canvas, int x, int y0) {
  unsigned dots = 0;
  if (x >= 0 && x < platform::kCanvasWidth && y0 - (kDotsPerByte - 1) >= 0 && y0 < platform::kCanvasHeight) {
    // The whole byte on the screen: its pixels read up the column, unchecked.
    const std::uint8_t* pixel =
        canvas.pixels().data() + static_cast<std::size_t>(y0 * platform::kCanvasWidth + x);
    for (int i = 0; i < kDotsPerByte; ++i, pixel -= platform::kCanvasWidth)
      dots = (dots << 1) | (*pixel != 0 ? 1u : 0u);
  } else {
    const ScreenPixels pixels(canvas);
    for (int i = 0; i < kDotsPerByte; ++i) dots = (dots << 1) | pixels.dot(x, y0 - i);  // above the screen: 0
  }
  return sendableDotByte(static_cast<std::uint8_t>(dots));
}

std::string encodeUnit(const DumpFormat& format, const GraphicsCanvas& canvas, int unit) {
  std::string bytes(format.unitHeader);
  bytes.reserve(format.unitHeader.size() + static_cast<std::size_t>(format.bytesPerUnit) +
                format.unitEnd.size());
  for (int i = 0; i < format.bytesPerUnit; ++i)
    bytes.push_back(static_cast<char>(format.dotByte(canvas, unit, i)));
  bytes += format.unitEnd;
  return bytes;
}

std::string encodePage(const DumpFormat& format, const GraphicsCanvas& canvas) {
  std::string page(format.prologue);
  for (int unit = 0; unit < format.units; ++unit) page += encodeUnit(format, canvas, unit);
  page += format.epilogue;
  return page;
}

}  // namespace zo::chart
