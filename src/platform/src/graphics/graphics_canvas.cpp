#include "zo/platform/graphics_canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/font8x14.h"

namespace zo::platform {
namespace {

// Wide enough for a step count times an extent of lines between any two int coordinates.
__extension__ typedef __int128 WideInt;

// Colours wrap instead of failing: 17 becomes 1 and -1 becomes 15.
std::uint8_t paletteIndex(int color) { return static_cast<std::uint8_t>(color & 0x0F); }

bool onScreen(int x, int y) { return x >= 0 && x < kCanvasWidth && y >= 0 && y < kCanvasHeight; }

// Rows and columns count from 1, and the caller must have checked their range: row 2, column 1
// follows the last column of row 1.
std::size_t cellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kCanvasTextColumns + (column - 1));
}

// Pixels of colour 0. calloc takes memory of this size straight from the system, already zero,
// and leaves it untouched.
GraphicsCanvas::Pixels* zeroPixels() {
  void* memory = std::calloc(1, sizeof(GraphicsCanvas::Pixels));
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<GraphicsCanvas::Pixels*>(memory);
}

}  // namespace

void GraphicsCanvas::FreePixels::operator()(Pixels* pixels) const { std::free(pixels); }

GraphicsCanvas::GraphicsCanvas() : pixels_(zeroPixels()) {}

GraphicsCanvas::GraphicsCanvas(const GraphicsCanvas& other)
    : pixels_(zeroPixels()), textCells_(other.textCells_), generation_(other.generation_) {
  std::memcpy(pixels_->data(), other.pixels_->data(), sizeof(Pixels));
}

GraphicsCanvas& GraphicsCanvas::operator=(const GraphicsCanvas& other) {
  if (this == &other) return *this;
  std::memcpy(pixels_->data(), other.pixels_->data(), sizeof(Pixels));
  textCells_ = other.textCells_;
  generation_ = other.generation_;
  return *this;
}

bool GraphicsCanvas::setPixel(int x, int y, std::uint8_t color) {
  if (!onScreen(x, y)) return false;
  std::uint8_t& target = (*pixels_)[static_cast<std::size_t>(y * kCanvasWidth + x)];
  if (target == color) return false;
  target = color;
  return true;
}

void GraphicsCanvas::clear(int color) {
  const auto lock = changing();
  pixels_->fill(paletteIndex(color));
  textCells_.fill(0);
  ++generation_;
}

void GraphicsCanvas::point(int x, int y, int color) {
  const auto lock = changing();
  if (setPixel(x, y, paletteIndex(color))) ++generation_;
}

void GraphicsCanvas::line(int x1, int y1, int x2, int y2, int color) {
  const auto lock = changing();
  const std::uint8_t c = paletteIndex(color);
  // Widened before subtracting, since the distance between two int coordinates may not fit an int.
  const bool stepX = std::llabs(std::int64_t{x2} - x1) >= std::llabs(std::int64_t{y2} - y1);
  // Work in (major, minor) coordinates, from the end with the smaller major coordinate.
  std::int64_t major1 = stepX ? x1 : y1, minor1 = stepX ? y1 : x1;
  std::int64_t major2 = stepX ? x2 : y2, minor2 = stepX ? y2 : x2;
  // Starting from the smaller end makes a line cover the same pixels whichever way round its ends
  // are given.
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const std::int64_t majorExtent = major2 - major1;
  const std::int64_t minorExtent = std::llabs(minor2 - minor1);
  const std::int64_t minorSign = minor2 < minor1 ? -1 : 1;
  // The classic error-term walk (error starts at half the major extent, minus the minor extent per
  // step, a minor step whenever it goes negative) in closed form, so that only the steps on the
  // screen are visited.
  const std::int64_t startError = majorExtent / 2;
  const std::int64_t screenMajor = stepX ? kCanvasWidth : kCanvasHeight;
  // Step n lands on major1 + n, so with major1 = -5 the first visible step is 5. For a line wholly
  // outside, last ends up below first and nothing is drawn.
  const std::int64_t first = std::max<std::int64_t>(0, -major1);
  const std::int64_t last = std::min<std::int64_t>(majorExtent, screenMajor - 1 - major1);
  bool changed = false;
  for (std::int64_t n = first; n <= last; ++n) {
    // The division rounds up the steps needed to keep the error from going negative. From (0,0) to
    // (4,2) the extents are 4 and 2 and startError is 2, so n = 0 to 4 gives 0, 0, 1, 1, 2. A zero
    // extent means a single point.
    const auto minorSteps = static_cast<std::int64_t>(
        majorExtent == 0 ? 0 : (WideInt{n} * minorExtent + majorExtent - 1 - startError) / majorExtent);
    const std::int64_t major = major1 + n;
    const std::int64_t minor = minor1 + minorSign * minorSteps;
    // Skips instead of stopping, because a slanted line may enter the screen at a later step.
    if (minor < 0 || minor >= (stepX ? kCanvasHeight : kCanvasWidth)) continue;
    const int x = static_cast<int>(stepX ? major : minor);
    const int y = static_cast<int>(stepX ? minor : major);
    // setPixel stands on the left so that || cannot skip it once something has changed.
    changed = setPixel(x, y, c) || changed;
  }
  if (changed) ++generation_;
}

// Draws the outline only. Each side is a separate line call, so one rectangle can raise
// generation_ up to four times.
void GraphicsCanvas::rectangle(int x1, int y1, int x2, int y2, int color) {
  line(x1, y1, x2, y1, color);
  line(x2, y1, x2, y2, color);
  line(x2, y2, x1, y2, color);
  line(x1, y2, x1, y1, color);
}

int GraphicsCanvas::pixel(int x, int y) const {
  if (!onScreen(x, y)) return 0;
  return (*pixels_)[static_cast<std::size_t>(y * kCanvasWidth + x)];
}

// A text cell lies wholly on the canvas: its pixels are reached row by row, eight at a time (a
// glyph's row is one byte of the font, its leftmost pixel the high bit).
static_assert(kCanvasWidth % kCellWidth == 0 && kCanvasHeight % kCellHeight == 0 && kCellWidth == 8);

namespace {

// Per font byte, the eight pixels it draws in colour 1, the leftmost in the lowest byte of the
// word (the first in memory). Times a colour (at most 15) it gives that colour's pixels.
constexpr std::array<std::uint64_t, 256> kGlyphRowPixels = [] {
  std::array<std::uint64_t, 256> rows{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned dx = 0; dx < 8; ++dx) {
      if ((bits & (0x80u >> dx)) != 0) rows[bits] |= std::uint64_t{1} << (8 * dx);
    }
  }
  return rows;
}();

std::uint64_t glyphRow(unsigned char character, int dy, std::uint8_t color) {
  return kGlyphRowPixels[kFont8x14[character][dy]] * color;
}

std::uint64_t eightPixels(const std::uint8_t* at) {
  std::uint64_t pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  return pixels;
}

// How many of the eight pixels (each at most 15) differ.
int differingPixels(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t diff = a ^ b;
  const std::uint64_t ones = (diff | diff >> 1 | diff >> 2 | diff >> 3) & 0x0101010101010101u;  // 1 a pixel
  return static_cast<int>((ones * 0x0101010101010101u) >> 56);  // their sum, in the top byte
}

}  // namespace

bool GraphicsCanvas::drawGlyph(int row, int column, unsigned char character, std::uint8_t color) {
  bool changed = false;
  std::uint8_t* line = cellPixels(row, column);
  for (int dy = 0; dy < kCellHeight; ++dy, line += kCanvasWidth) {
    const std::uint64_t drawn = glyphRow(character, dy, color);
    changed = changed || eightPixels(line) != drawn;
    std::memcpy(line, &drawn, sizeof drawn);
  }
  return changed;
}

std::uint8_t* GraphicsCanvas::cellPixels(int row, int column) const {
  return pixels_->data() + static_cast<std::size_t>((row - 1) * kCellHeight * kCanvasWidth + (column - 1) * kCellWidth);
}

void GraphicsCanvas::text(int row, int column, std::string_view cp437Text, int color) {
  if (row < 1 || row > kCanvasTextRows) return;
  const auto lock = changing();
  const std::uint8_t c = paletteIndex(color);
  bool changed = false;
  for (std::size_t i = 0; i < cp437Text.size(); ++i) {
    const std::int64_t at = std::int64_t{column} + static_cast<std::int64_t>(i);
    // Text may start left of the screen: "ABCD" at column -1 shows C in column 1 and D in column
    // 2.
    if (at < 1) continue;
    if (at > kCanvasTextColumns) break;
    const auto cellColumn = static_cast<int>(at);
    const auto character = static_cast<unsigned char>(cp437Text[i]);
    changed = drawGlyph(row, cellColumn, character, c) || changed;
    // The character takes the low byte and the colour bits 8 to 11: 'A' in colour 14 is 0x0E41
    // plus the mark. The mark tells a written character 0 in colour 0 from an empty cell.
    textCells_[cellIndex(row, cellColumn)] =
        static_cast<std::uint16_t>(kTextCellPresent | c << 8 | character);
  }
  if (changed) ++generation_;
}

std::optional<CanvasTextCell> GraphicsCanvas::textCell(int row, int column) const {
  if (row < 1 || row > kCanvasTextRows || column < 1 || column > kCanvasTextColumns) return std::nullopt;
  const std::uint16_t cell = textCells_[cellIndex(row, column)];
  if ((cell & kTextCellPresent) == 0) return std::nullopt;
  const auto character = static_cast<unsigned char>(cell & 0xFF);
  const int color = (cell >> 8) & 0x0F;
  int changed = 0;
  const std::uint8_t* line = cellPixels(row, column);
  for (int dy = 0; dy < kCellHeight; ++dy, line += kCanvasWidth)
    changed += differingPixels(eightPixels(line), glyphRow(character, dy, static_cast<std::uint8_t>(color)));
  return CanvasTextCell{character, color, changed};
}

}  // namespace zo::platform
