/*
 * Writes an area of the terminal picture as a sixel image. Each terminal pixel is first mapped to
 * the canvas column and row it shows; then the image is built in bands six pixels high, where
 * every colour present gets its own row of sixels laid over the others. Pixels outside `paint` are
 * left unset, so a partial repaint can keep what the screen already shows. The palette written at
 * the start comes from sixelColors or from the caller.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zo/platform/canvas_png.h"
#include "zo/platform/sixel_encoder.h"

namespace zo::platform {
namespace {

// One sixel character holds a column of six pixels.
constexpr int kSixelBandHeight = 6;

// A repeat costs at least three characters, as in "!4~", so it pays from a run of four on.
void appendRun(std::string& out, char sixel, int count) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's row of sixels, trailing empty sixels left out.
void appendSixelRow(std::string& out, const std::uint8_t* bits, int width) {
  while (width > 0 && bits[width - 1] == 0) --width;
  // Equal neighbours are joined into one run: bits 1 1 1 1 1 0 2 become "!5@?A".
  int x = 0;
  while (x < width) {
    int end = x + 1;
    while (end < width && bits[end] == bits[x]) ++end;
    // '?' is the sixel with no pixel set; the six bits, 0 to 63, count up from there to '~'.
    appendRun(out, static_cast<char>('?' + bits[x]), end - x);
    x = end;
  }
}

// Sixel colour channels run from 0 to 100. Adding 127 rounds to the nearest: 170 gives 17127 / 255
// = 67.
int percent(std::uint32_t channel) { return static_cast<int>((channel * 100 + 127) / 255); }

// Colours keep their palette index as sixel colour number, so the bands can select them by the
// same number. The 2 announces RGB.
void appendPalette(std::string& out, const std::array<bool, 16>& used) {
  for (std::size_t c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    const std::uint32_t rgb = kPcPalette[c];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(percent(rgb >> 16)) + ";" +
           std::to_string(percent((rgb >> 8) & 0xFF)) + ";" + std::to_string(percent(rgb & 0xFF));
  }
}

}  // namespace

// Eight pixels at a time, a run of the same eight (most of a chart is black) looked at once.
SixelColors sixelColors(const GraphicsCanvas& canvas) {
  SixelColors used{};
  // Colour 0 also fills the area outside the picture, so it is needed even if no canvas pixel has
  // it. That also makes 0 a valid first `previous`: a leading run of zero pixels can be skipped.
  used[0] = true;
  const auto& pixels = canvas.pixels();
  static_assert(sizeof(pixels) % 8 == 0);
  std::uint64_t previous = 0;
  for (std::size_t at = 0; at < pixels.size(); at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, &pixels[at], sizeof eight);
    if (eight == previous) continue;
    previous = eight;
    // The order in which the bytes are read does not matter, as they go into a set.
    for (int k = 0; k < 8; ++k) used[(eight >> (8 * k)) & 0x0F] = true;
  }
  return used;
}

// Scans the whole canvas for its colours. To encode several areas of an unchanged canvas, take
// sixelColors once and pass it to the overload below.
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint) {
  return encodeSixelArea(canvas, place, image, paint, sixelColors(canvas));
}

// `used` must hold each colour the area shows, 0 included where it reaches outside the picture; a
// colour left out would be selected without a definition.
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint, const SixelColors& used) {
  const int width = std::max(image.width(), 1);
  const int height = std::max(image.height(), 1);
  // The part to paint, clipped to the image. If the two do not meet, the ranges are empty and no
  // pixel is marked.
  const PixelRect painted{std::max(paint.x0, image.x0), std::max(paint.y0, image.y0),
                          std::min(paint.x1, image.x1), std::min(paint.y1, image.y1)};
  // When the paint covers the whole image no pixel is left unset. Otherwise the header's 1 tells
  // the terminal to leave unset pixels as they are.
  const bool opaque = painted == image;
  const bool shrunk = place.shrunk();
  // The canvas column and row each terminal pixel shows, -1 outside the picture.
  std::vector<int> column(static_cast<std::size_t>(width)), row(static_cast<std::size_t>(height));
  // The same rounding as PicturePlace::colorAt, worked out once per column instead of per pixel.
  // At width 1280, pixel 3 shows column 3 * 640 / 1280 = 1.
  for (int x = 0; x < width; ++x) {
    const int at = image.x0 + x;
    column[static_cast<std::size_t>(x)] =
        at < place.left || at >= place.left + place.width
            ? -1
            : static_cast<int>(static_cast<long>(at - place.left) * kCanvasWidth / place.width);
  }
  for (int y = 0; y < height; ++y) {
    const int at = image.y0 + y;
    row[static_cast<std::size_t>(y)] =
        at < place.top || at >= place.top + place.height
            ? -1
            : static_cast<int>(static_cast<long>(at - place.top) * kCanvasHeight / place.height);
  }
  // In a smaller picture, also the column and row after the last that each pixel covers.
  std::vector<int> columnEnd(shrunk ? column.size() : 0), rowEnd(shrunk ? row.size() : 0);
  // At width 320, pixel 0 ends at 1 * 640 / 320 = 2 and so covers columns 0 and 1. The maximum
  // keeps at least one column where only the height is reduced. Entries outside the picture are
  // not read.
  for (std::size_t x = 0; x < columnEnd.size(); ++x) {
    const long next = image.x0 + static_cast<long>(x) + 1 - place.left;
    columnEnd[x] = std::max(column[x] + 1, static_cast<int>(next * kCanvasWidth / place.width));
  }
  for (std::size_t y = 0; y < rowEnd.size(); ++y) {
    const long next = image.y0 + static_cast<long>(y) + 1 - place.top;
    rowEnd[y] = std::max(row[y] + 1, static_cast<int>(next * kCanvasHeight / place.height));
  }
  const auto& pixels = canvas.pixels();
  // The raster attributes give square pixels and the image's size, so the terminal knows it before
  // the first band.
  std::string out = std::string("\x1bP0;") + (opaque ? "0" : "1") + "q\"1;1;" + std::to_string(width) + ";" +
                    std::to_string(height);
  appendPalette(out, used);
  const int paintX0 = painted.x0 - image.x0, paintX1 = painted.x1 - image.x0;
  // One row of `width` bytes per colour: the byte at c * width + x tells which of the band's six
  // pixels at x have colour c.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
  for (int bandTop = 0; bandTop < height; bandTop += kSixelBandHeight) {
    const int bandRows = std::min(kSixelBandHeight, height - bandTop);
    std::array<bool, 16> inBand{};  // the band's colours: only their rows of `bits` are cleared after
    for (int dy = 0; dy < bandRows; ++dy) {
      const int y = bandTop + dy;
      // Rows outside the painted part set no bits, yet still count in the band's height.
      if (y + image.y0 < painted.y0 || y + image.y0 >= painted.y1) continue;
      const int canvasRow = row[static_cast<std::size_t>(y)];
      const std::uint8_t* source =
          canvasRow < 0 ? nullptr : &pixels[static_cast<std::size_t>(canvasRow * kCanvasWidth)];
      const auto mark = [&](int x, int c) {
        // The top pixel is the lowest bit: the third row of the band, dy 2, adds 4.
        bits[static_cast<std::size_t>(c * width + x)] |= static_cast<std::uint8_t>(1u << dy);
        inBand[static_cast<std::size_t>(c)] = true;
      };
      if (!shrunk) {
        for (int x = paintX0; x < paintX1; ++x) {
          const int canvasColumn = column[static_cast<std::size_t>(x)];
          mark(x, source == nullptr || canvasColumn < 0 ? 0 : source[canvasColumn] & 0x0F);
        }
        continue;
      }
      for (int x = paintX0; x < paintX1; ++x) {
        const int canvasColumn = column[static_cast<std::size_t>(x)];
        mark(x, source == nullptr || canvasColumn < 0
                    ? 0
                    : colorCovering(canvas, canvasColumn, columnEnd[static_cast<std::size_t>(x)], canvasRow,
                                    rowEnd[static_cast<std::size_t>(y)]));
      }
    }
    // '-' starts the next band, so it goes between bands and not after the last.
    if (bandTop > 0) out += '-';
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[static_cast<std::size_t>(c)]) continue;
      // '$' goes back to the left edge of the same band, so this colour is laid over those before
      // it. Each pixel has one colour, so they do not overwrite each other.
      out += first ? "#" : "$#";
      first = false;
      out += std::to_string(c);
      appendSixelRow(out, &bits[static_cast<std::size_t>(c * width)], width);
      // The bits are gathered with OR, so leftovers would show up in the next band. Rows of
      // colours not in this band are still zero.
      std::fill_n(&bits[static_cast<std::size_t>(c * width)], width, std::uint8_t{0});
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace zo::platform
