/*
 * Turns window shots, indexed canvas PNGs and recorded text screens into pictures of 0xRRGGBB
 * pixels in row order, so that a test can compare them value by value. A shot of the window goes
 * through canvasPixelsOf, which brings it to 640 x 350; a trace goes through screenOf and then
 * expectedPicture, which paints it at that same size. differingCells takes two such pictures and
 * names the text cells where they part. The functions share no state, so each can be called on its
 * own.
 */
#include "shot_compare.h"

#include <png.h>

#include <cstdio>
#include <set>

#include "graphics/font8x14.h"
#include "window/frame_painter.h"
#include "window/picture_area.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/cp437.h"

namespace zo::window_test {

std::optional<RgbPicture> readRgbPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after the header is read, because that step fills in the file's own format. PNG_IMAGE_SIZE
  // depends on it: with RGB it gives three bytes a pixel, which the loop below relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return picture;
}

bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& path) {
  std::vector<png_byte> bytes;
  for (const std::uint32_t p : picture.pixels) {
    bytes.push_back(static_cast<png_byte>(p >> 16));
    bytes.push_back(static_cast<png_byte>(p >> 8));
    bytes.push_back(static_cast<png_byte>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// Each sample lies at the middle of a canvas pixel's share of the area, so it stays inside the
// area at both edges. In a 1100 x 600 window with an 800 x 600 picture from x = 150, column 0
// reads 150 + 0 and column 639 reads 150 + 799.
RgbPicture canvasPixelsOf(const RgbPicture& window) {
  const platform::window::Area area = platform::window::pictureArea(window.width, window.height);
  RgbPicture out{640, 350, {}};
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int wx = area.x + static_cast<int>((x + 0.5) * area.width / 640);
      const int wy = area.y + static_cast<int>((y + 0.5) * area.height / 350);
      out.pixels.push_back(window.at(wx, wy));
    }
  }
  return out;
}

bool onlyPcColours(const RgbPicture& picture) {
  const std::set<std::uint32_t> palette(platform::kPcPalette.begin(), platform::kPcPalette.end());
  for (const std::uint32_t p : picture.pixels)
    if (!palette.count(p)) return false;
  return true;
}

platform::Screen screenOf(const test::TraceScreen& trace) {
  platform::Screen screen;
  for (int r = 1; r <= platform::kRows; ++r) {
    // The row's UTF-8 back to code page 437, one character a cell.
    const std::string& text = trace.row(r);
    int column = 1;
    for (std::size_t i = 0; i < text.size() && column <= platform::kColumns;) {
      const auto lead = static_cast<unsigned char>(text[i]);
      // The lead byte gives the length, and the mask keeps its payload bits. For E2 96 88 the
      // length is 3 and the mask 0x0F leaves 2; the two following bytes add six bits each and make
      // U+2588.
      const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
      char32_t point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
      // The second condition keeps a sequence cut off at the end of the row from reading past the
      // text.
      for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
        point = point << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
      i += static_cast<std::size_t>(length);
      platform::Cell& cell = screen.at(r, column);
      // A character without a place in code page 437 becomes '?', so it still fills its cell and
      // the columns after it stay aligned.
      cell.ch = platform::unicodeToCp437(point).value_or('?');
      cell.fg = static_cast<std::uint8_t>(trace.fg(r, column));
      cell.bg = static_cast<std::uint8_t>(trace.bg(r, column));
      ++column;
    }
  }
  screen.cursorRow = trace.cursorRow;
  screen.cursorColumn = trace.cursorColumn;
  screen.cursorVisible = trace.cursorVisible;
  screen.cursorShape = {trace.cursorFirstLine, trace.cursorLastLine};
  return screen;
}

RgbPicture expectedPicture(const platform::Screen& screen) {
  RgbPicture out{640, 350, std::vector<std::uint32_t>(640 * 350)};
  for (int r = 1; r <= platform::kRows; ++r) {
    for (int c = 1; c <= platform::kColumns; ++c) {
      const platform::Cell& cell = screen.at(r, c);
      for (int line = 0; line < 14; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
          const bool lit = (platform::kFont8x14[cell.ch][line] & (0x80 >> bit)) != 0;
          // Rows and columns count from 1, pixels from 0. Row 2, column 3 starts at (14 + 0) * 640
          // + 16 = 8976; the glyph's high bit is its leftmost pixel.
          out.pixels[static_cast<std::size_t>(((r - 1) * 14 + line) * 640 + (c - 1) * 8 + bit)] =
              platform::kPcPalette[(lit ? cell.fg : cell.bg) & 15];
        }
      }
    }
  }
  // Painted after the glyphs, since the cursor covers the full width of its cell on its scan
  // lines.
  if (screen.cursorVisible) {
    if (const auto lines = platform::window::cursorScanLines(screen.cursorShape)) {
      const std::uint32_t color =
          platform::kPcPalette[screen.at(screen.cursorRow, screen.cursorColumn).fg & 15];
      for (int line = lines->first; line <= lines->last; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
          out.pixels[static_cast<std::size_t>(((screen.cursorRow - 1) * 14 + line) * 640 +
                                              (screen.cursorColumn - 1) * 8 + bit)] = color;
        }
      }
    }
  }
  return out;
}

std::optional<RgbPicture> canvasPicture(const std::filesystem::path& png) {
  const std::optional<platform::IndexedPng> indexed = platform::readPngIndices(png);
  if (!indexed) return std::nullopt;
  RgbPicture out{indexed->width, indexed->height, {}};
  for (const std::uint8_t index : indexed->indices) out.pixels.push_back(indexed->palette[index]);
  return out;
}

std::string differingCells(const RgbPicture& expected, const RgbPicture& actual) {
  // This compares the two sizes with each other; the loops below then take both pictures as 640 x
  // 350.
  if (expected.width != actual.width || expected.height != actual.height) return "sizes differ";
  std::string out;
  int shown = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      bool same = true;
      for (int y = r * 14; y < r * 14 + 14 && same; ++y)
        for (int x = c * 8; x < c * 8 + 8 && same; ++x) same = expected.at(x, y) == actual.at(x, y);
      // The counter moves on differing cells alone, so at most eight are listed.
      if (!same && shown++ < 8) out += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") ";
    }
  }
  return out;
}

}  // namespace zo::window_test
