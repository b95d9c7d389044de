/*
 * Turns PNG files and PDF pages into grey images or text, and canvases into sets of dots, so that
 * printed output can be compared dot by dot. PDFs go through the poppler command line tools, whose
 * output lands in a scratch directory and is read back from there. The readers return nothing when
 * a tool or a parse fails. turnedDots computes its set straight from a canvas, in the same form
 * that GreyImage::black yields for an image.
 */
#include "page_images.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "temp_directory.h"

namespace zo::test {
namespace fs = std::filesystem;

// Only the value 0 counts, so a dark grey of 1 is left out. Pixels lie row by row: at width 10 the
// dot (3, 2) is pixel 23.
DotSet GreyImage::black() const {
  DotSet dots;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[static_cast<std::size_t>(y * width + x)] == 0) dots.insert({x, y});
    }
  }
  return dots;
}

std::optional<GreyImage> readGreyPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: one byte a
  // pixel here, whatever the file's own colour type.
  image.format = PNG_FORMAT_GRAY;
  GreyImage grey;
  grey.width = static_cast<int>(image.width);
  grey.height = static_cast<int>(image.height);
  grey.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr)) return std::nullopt;
  // The resolution chunk, read by the full reader.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Source {
    const std::string* bytes;
    std::size_t at;
  } source{&bytes, 0};
  // png_error jumps back here with a value other than 0, which skips the block: the image is then
  // returned with its pixels but without a resolution.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t length) {
      auto* s = static_cast<Source*>(png_get_io_ptr(p));
      if (s->at + length > s->bytes->size()) png_error(p, "short");
      std::copy_n(s->bytes->data() + s->at, length, reinterpret_cast<char*>(out));
      s->at += length;
    });
    png_read_info(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // A file without the chunk, or with a unit other than the metre, leaves metreX and metreY as
    // GreyImage sets them.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
      grey.metreX = x;
      grey.metreY = y;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return grey;
}

namespace {

std::optional<GreyImage> readPgm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  if (!(in >> magic >> width >> height >> maximum) || magic != "P5" || maximum != 255) return std::nullopt;
  // Exactly one byte parts the header from the pixels. Skipping all white space instead would
  // swallow leading pixels of value 10 or 32.
  in.get();
  GreyImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size())))
    return std::nullopt;
  return image;
}

}  // namespace

bool popplerAvailable() { return std::system("pdftoppm -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0; }

std::optional<std::vector<GreyImage>> rasterisePdf(const fs::path& pdf, int dpiX, int dpiY) {
  TempDir scratch("zo-pdftoppm");
  // Smoothing is off for text and lines, as it would turn edges grey and black() would miss them.
  const std::string command = "pdftoppm -rx " + std::to_string(dpiX) + " -ry " + std::to_string(dpiY) +
                              " -aa no -aaVector no -gray '" + pdf.string() + "' '" +
                              (scratch.path() / "page").string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(scratch.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // page-01, page-02, ...: the same number of digits
  std::vector<GreyImage> pages;
  for (const fs::path& file : files) {
    std::optional<GreyImage> page = readPgm(file);
    if (!page) return std::nullopt;
    pages.push_back(std::move(*page));
  }
  return pages;
}

std::optional<std::string> pdfText(const fs::path& pdf) {
  TempDir scratch("zo-pdftotext");
  const fs::path out = scratch.path() / "text.txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(out, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes through the canvas in groups of eight dots, each packed into a byte, and places the dots a
// quarter turn clockwise: the canvas's top left pixel lands at the top right, its bottom left one
// at (left, top). Groups run left to right along a row, or with groupsAcross false from the bottom
// of a column upwards.
DotSet turnedDots(const platform::GraphicsCanvas& canvas, int left, int top, bool groupsAcross) {
  // The screen pixel of bit `bit` (7 first) of group `group` along a line `line`.
  const auto pixelOf = [&](int line, int group, int bit) {
    const int i = 7 - bit;
    return groupsAcross ? std::pair{group * 8 + i, line} : std::pair{line, platform::kCanvasHeight - 1 - (group * 8 + i)};
  };
  const int lines = groupsAcross ? platform::kCanvasHeight : platform::kCanvasWidth;
  // Rounded up so that a last, partly filled group is kept: a height of 350, for instance, gives
  // 44 groups, and the two places beyond the edge read as unset.
  const int groups = groupsAcross ? platform::kCanvasWidth / 8 : (platform::kCanvasHeight + 7) / 8;
  DotSet dots;
  for (int line = 0; line < lines; ++line) {
    for (int group = 0; group < groups; ++group) {
      int byte = 0;
      for (int bit = 7; bit >= 0; --bit) {
        const auto [x, y] = pixelOf(line, group, bit);
        const bool on = x >= 0 && y >= 0 && x < platform::kCanvasWidth && y < platform::kCanvasHeight &&
                        canvas.pixel(x, y) != 0;
        byte |= (on ? 1 : 0) << bit;
      }
      // The byte 13 has bits 3, 2 and 0 set, 14 has bits 3, 2 and 1: the group's last dot moves
      // one place back, from position 7 to 6. The expected dots therefore differ from the canvas
      // there.
      if (byte == 13) byte = 14;
      for (int bit = 7; bit >= 0; --bit) {
        if ((byte >> bit & 1) == 0) continue;
        const auto [x, y] = pixelOf(line, group, bit);
        dots.insert({left + (platform::kCanvasHeight - 1 - y), top + x});
      }
    }
  }
  return dots;
}

}  // namespace zo::test
