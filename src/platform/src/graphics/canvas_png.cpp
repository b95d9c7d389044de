/*
 * Writes a canvas as a 16-colour palette PNG, to disk or into a string, and reads palette PNGs
 * back as one index per pixel plus their colours. Both writers share writeImage and differ only in
 * where libpng sends its bytes. The reader calls readHeader, which checks the image and settles
 * the row format, then sizes its buffer, then calls readRows. These three helpers each set their
 * own jump point, because one set in a function that has returned can no longer be used.
 */
#include "zo/platform/canvas_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <system_error>

namespace zo::platform {
namespace {

// libpng reports errors by longjmp: the functions that set the jump point keep only plain data in
// their frames, so nothing is skipped that needed destroying.

// `file` null: the output was set with png_set_write_fn.
bool writeImage(png_structp png, png_infop info, std::FILE* file, const std::uint8_t* pixels) {
  // setjmp gives 0 when first called; a libpng error further down jumps back here with another
  // value. The caller still owns png and info and destroys them.
  if (setjmp(png_jmpbuf(png))) return false;
  if (file != nullptr) png_init_io(png, file);
  // Bit depth 4 is enough for 16 palette entries, so two pixels share a byte in the file.
  png_set_IHDR(png, info, kCanvasWidth, kCanvasHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = kPcPalette[static_cast<std::size_t>(i)];
    // The casts keep the low 8 bits: 0xAA5500 gives 0xAA, then 0xAA55 cut to 0x55, then 0x00.
    palette[i] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                           static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_set_packing(png);  // rows are given one byte per pixel
  for (int y = 0; y < kCanvasHeight; ++y) {
    png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * kCanvasWidth);
  }
  png_write_end(png, nullptr);
  return true;
}

// The io pointer is the string that canvasPngBytes passed to png_set_write_fn, so that string must
// outlive the writing.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    png_error(png, "out of memory");  // never lets an exception through libpng's frames
  }
}

// Given a null flush function, libpng falls back to its own, which would treat the io pointer as a
// FILE.
void flushNothing(png_structp) {}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  // Points into memory owned by the info struct, so it must be read before
  // png_destroy_read_struct.
  png_colorp palette = nullptr;
  int paletteSize = 0;
};

bool readHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType, nullptr,
               nullptr, nullptr);
  if (header->colorType != PNG_COLOR_TYPE_PALETTE) return false;
  if (!png_get_PLTE(png, info, &header->palette, &header->paletteSize)) return false;
  // Spreads 1, 2 and 4 bit indices to one byte each, so that a row takes exactly width bytes, as
  // readRows expects.
  if (header->bitDepth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  return true;
}

// `out` must hold width * height bytes; at width 640, row 2 starts at byte 1280.
bool readRows(png_structp png, png_infop info, std::uint8_t* out, png_uint_32 width, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y)
    png_read_row(png, out + static_cast<std::size_t>(y) * width, nullptr);
  // Reads on to the end of the file, so damage after the last row also makes the read fail.
  png_read_end(png, info);
  return true;
}

}  // namespace

bool writeCanvasPng(const GraphicsCanvas& canvas, const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && writeImage(png, info, file, canvas.pixels().data());
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that it runs even after a failed write. It also flushes buffered bytes,
  // so a full disk may show up only here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    std::error_code ignored;
    // The error_code overload does not throw if the partial file cannot be removed; the caller
    // gets false either way.
    std::filesystem::remove(path, ignored);
  }
  return ok;
}

std::optional<std::string> canvasPngBytes(const GraphicsCanvas& canvas) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info != nullptr) png_set_write_fn(png, &bytes, appendToString, flushNothing);
  const bool ok = info != nullptr && writeImage(png, info, nullptr, canvas.pixels().data());
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::nullopt;
  return bytes;
}

std::optional<IndexedPng> readPngIndices(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::optional<IndexedPng> image;
  PngHeader header;
  // The size limit of 16384 a side is checked before allocating, so a header alone cannot ask for
  // more than 2^28 bytes of indices.
  if (info != nullptr && readHeader(png, info, file, &header) && header.bitDepth <= 8 &&
      header.width <= 1u << 14 && header.height <= 1u << 14) {
    // The vectors live here, outside the functions that set a jump point, so an error in readRows
    // returns normally and they are destroyed as usual.
    IndexedPng result;
    result.width = static_cast<int>(header.width);
    result.height = static_cast<int>(header.height);
    for (int i = 0; i < header.paletteSize; ++i) {
      const png_color& c = header.palette[i];
      result.palette.push_back(std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
    }
    result.indices.resize(std::size_t{header.width} * header.height);
    if (readRows(png, info, result.indices.data(), header.width, header.height)) image = std::move(result);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

}  // namespace zo::platform
