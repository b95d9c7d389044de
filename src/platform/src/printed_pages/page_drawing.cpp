// The pages drawn with cairo: a PDF of them all, or one page as a PNG picture.

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "printed_pages/cairo_library.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/printed_pages.h"

namespace zo::platform {
namespace {

using pages::cairo;

constexpr double kPointsPerInch = 72;
constexpr double kFontPoints = 12;  // DejaVu Sans Mono's advance at 12 points is about 1/10 inch
constexpr double kBaseline = 0.78;  // of the line's height below its top
// For a PNG of a page that has no dot resolution of its own.
constexpr DotResolution kTextPageResolution{150, 150};
constexpr const char* kFont = "DejaVu Sans Mono";

// Converts to double before dividing, so fractions of a point survive; eleven inches give 792.
double points(std::int64_t units) { return static_cast<double>(units) * kPointsPerInch / kPageUnitsPerInch; }

// Ends in an exception, so callers needn't handle a return.
[[noreturn]] void drawingFailed(const char* what, cairo_status_t status) {
  throw PlatformError("draw", what, cairo().status_to_string(status));
}

struct SurfaceEnd {
  void operator()(cairo_surface_t* surface) const { cairo().surface_destroy(surface); }
};
struct ContextEnd {
  void operator()(cairo_t* context) const { cairo().destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceEnd>;
using Context = std::unique_ptr<cairo_t, ContextEnd>;

// A rectangle of the page's dot grid.
struct Box {
  // Half-open: x1 and y1 lie one past the last dot, so a box from 0 to 8 is 8 wide.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// The page's dots as a one-bit mask over `box`.
Surface dotMask(const PrintedPage& page, const Box& box) {
  // Cairo clears a new image surface, so the loops below need to set just the inked bits.
  Surface mask(cairo().image_surface_create(CAIRO_FORMAT_A1, box.width(), box.height()));
  // Cairo returns an error surface rather than null, so the status has to be read before the
  // pixels are touched.
  if (const cairo_status_t status = cairo().surface_status(mask.get())) drawingFailed("the dots", status);
  cairo().surface_flush(mask.get());
  unsigned char* data = cairo().image_surface_get_data(mask.get());
  const int stride = cairo().image_surface_get_stride(mask.get());
  for (const DotBlock& block : page.blocks) {
    for (int row = 0; row < block.height; ++row) {
      // The stride is in bytes and cairo keeps it a multiple of four, which lets each row be
      // addressed as 32-bit words.
      auto* words = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(block.y - box.y0 + row) * stride);
      for (int column = 0; column < block.width; ++column) {
        if (block.dots[static_cast<std::size_t>(row * block.width + column)] == 0) continue;
        // Positions are taken relative to the box without a range test, so the box must cover the
        // page's blocks.
        const int x = block.x - box.x0 + column;
        // One bit a pixel in 32-bit words, the first pixel in the bit the machine's order puts first.
        const std::uint32_t bit = std::endian::native == std::endian::little ? (1u << (x % 32)) : (0x80000000u >> (x % 32));
        words[x / 32] |= bit;
      }
    }
  }
  // Tells cairo that the pixels changed behind its back; otherwise it could go on using a cached
  // copy.
  cairo().surface_mark_dirty(mask.get());
  return mask;
}

// The mask spans the sheet from its corner and a dot beyond its far edges: a reader that rounds
// the image's far edge outwards repeats a blank row or column, off the sheet, never a dot.
void drawDots(cairo_t* context, const PrintedPage& page, const Paper& paper, double pixelsPerInchX,
              double pixelsPerInchY) {
  if (page.blocks.empty() || !page.resolution) return;
  // Rounds up, then adds the spare dot: eleven inches at 150 dots an inch are 1650 dots, so the
  // mask gets 1651.
  const auto dotsOver = [](std::int64_t units, int perInch) {
    return static_cast<int>((units * perInch + kPageUnitsPerInch - 1) / kPageUnitsPerInch) + 1;
  };
  const Box box{0, 0, dotsOver(paper.width, page.resolution->x), dotsOver(paper.height, page.resolution->y)};
  const Surface mask = dotMask(page, box);
  cairo_pattern_t* pattern = cairo().pattern_create_for_surface(mask.get());
  // Nearest keeps dot edges hard; a smoothing filter would blend them into grey.
  cairo().pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo().save(context);
  // Makes one user unit one dot. In a PDF at 150 dots an inch that is 72 / 150 = 0.48 points. The
  // restore below undoes it, since drawText() then uses the same context in points.
  cairo().scale(context, pixelsPerInchX / page.resolution->x, pixelsPerInchY / page.resolution->y);
  cairo().set_source_rgb(context, 0, 0, 0);
  // Paints black where the mask has a bit and leaves the rest of the page as it was.
  cairo().mask(context, pattern);
  cairo().restore(context);
  cairo().pattern_destroy(pattern);
}

// Encodes code points up to U+FFFF, in at most three bytes: U+00E9 becomes C3 A9 and U+2588
// becomes E2 96 88.
std::string utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Each character at its own tenth of an inch, in points of the context's user space.
void drawText(cairo_t* context, const PrintedPage& page) {
  if (page.text.empty()) return;
  cairo().select_font_face(context, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo().set_font_size(context, kFontPoints);
  cairo().set_source_rgb(context, 0, 0, 0);
  // Taken after the face and size are set, because it reflects the context's state at this moment.
  // It belongs to the context and isn't released here.
  cairo_scaled_font_t* font = cairo().get_scaled_font(context);
  for (const TextRun& run : page.text) {
    const std::string text = utf8(run.text);
    // A null pointer makes cairo allocate the array, which glyph_free() below gives back.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const double x = points(kSideMargin + run.x);
    // Cairo places a glyph by its baseline, while a run's y counts from the top of its line.
    const double y = points(kTopMargin + run.y) + points(kTextLineHeight) * kBaseline;
    if (cairo().scaled_font_text_to_glyphs(font, x, y, text.data(), static_cast<int>(text.size()), &glyphs, &count,
                                           nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
      continue;
    // Replaces the font's own advances with the printer's fixed pitch, so that columns line up
    // between lines and with the dots. The double bound keeps the index within both the glyphs and
    // the run's characters.
    for (int i = 0; i < count && i < static_cast<int>(run.text.size()); ++i) {
      glyphs[i].x = x + points(kCharacterWidth) * i;
      glyphs[i].y = y;
    }
    cairo().show_glyphs(context, glyphs, count);
    cairo().glyph_free(glyphs);
  }
}

// An exception must not pass through cairo's C frames, so a failed append becomes a status. The
// surface keeps it, and pagesPdf() finds it after finishing.
cairo_status_t appendPdfBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

// libpng reports errors by longjmp: the function that sets the jump point keeps only plain data
// in its frame.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    // Doesn't return: it jumps to the setjmp in writeGreyPng(), which then gives false.
    png_error(png, "out of memory");
  }
}
// The output is a string, so there is nothing to flush. With a null pointer instead, libpng may
// fall back to flushing the io pointer as a stdio file.
void flushNothing(png_structp) {}

// `row` is the caller's buffer of at least `width` bytes. The caller also owns `png` and `info`
// and destroys them on success and failure alike.
bool writeGreyPng(png_structp png, png_infop info, std::string* out, const unsigned char* alpha, int width,
                  int height, int stride, DotResolution resolution, unsigned char* row) {
  // Set before the writing calls, since an error in one of them lands here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendPngBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Dots per metre, so that a viewer shows the sheet at its true shape.
  png_set_pHYs(png, info, static_cast<png_uint_32>(resolution.x * 10000 / 254),
               static_cast<png_uint_32>(resolution.y * 10000 / 254), PNG_RESOLUTION_METER);
  // Writes the header chunks, so size and density must be set by now. The density is cut to whole
  // dots: 150 an inch becomes 5905 a metre.
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const unsigned char* ink = alpha + static_cast<std::ptrdiff_t>(y) * stride;
    // Ink is coverage while PNG grey is brightness: full ink 255 becomes black 0, bare paper 0
    // becomes white 255.
    for (int x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(255 - ink[x]);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

DotResolution pngResolution(const PrintedPage& page) { return page.resolution.value_or(kTextPageResolution); }

std::string pagesPdf(const std::vector<PrintedPage>& pages, const Paper& paper) {
  // Declared before the surface so that it is destroyed after it: cairo may still write to the
  // string while the surface is ending, even when an exception unwinds.
  std::string bytes;
  const double width = points(paper.width);
  const double height = points(paper.height);
  Surface surface(cairo().pdf_surface_create_for_stream(appendPdfBytes, &bytes, width, height));
  Context context(cairo().create(surface.get()));
  for (const PrintedPage& page : pages) {
    // A PDF surface's user unit is the point, hence 72 to the inch in both directions.
    drawDots(context.get(), page, paper, kPointsPerInch, kPointsPerInch);
    drawText(context.get(), page);
    cairo().show_page(context.get());
  }
  // Cairo errors stick to the context, so one look after the loop catches a failure on an earlier
  // page.
  if (const cairo_status_t status = cairo().status(context.get())) drawingFailed("the PDF", status);
  context.reset();
  // Finishing writes the rest of the document into `bytes`. The status is read again afterwards
  // because those last writes can fail too.
  cairo().surface_finish(surface.get());
  if (const cairo_status_t status = cairo().surface_status(surface.get())) drawingFailed("the PDF", status);
  return bytes;
}

std::string pagePng(const PrintedPage& page, const Paper& paper) {
  const DotResolution resolution = pngResolution(page);
  // Rounds to the nearest pixel: A4 is 595 points wide, which at 150 dots an inch is 1239.58 and
  // becomes 1240.
  const auto pixels = [](std::int64_t units, int perInch) {
    return static_cast<int>((units * perInch + kPageUnitsPerInch / 2) / kPageUnitsPerInch);
  };
  const int width = pixels(paper.width, resolution.x);
  const int height = pixels(paper.height, resolution.y);
  // Ink as alpha: the text drawn by cairo, the dots set exactly.
  Surface surface(cairo().image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (const cairo_status_t status = cairo().surface_status(surface.get())) drawingFailed("the PNG page", status);
  {
    // The inner block ends the context before the pixels are read and changed directly.
    Context context(cairo().create(surface.get()));
    // drawText() works in points, so the context is scaled to pixels: at 150 dots an inch, one
    // point is about 2.08 pixels.
    cairo().scale(context.get(), resolution.x / kPointsPerInch, resolution.y / kPointsPerInch);
    drawText(context.get(), page);
    if (const cairo_status_t status = cairo().status(context.get())) drawingFailed("the PNG page", status);
  }
  cairo().surface_flush(surface.get());
  unsigned char* alpha = cairo().image_surface_get_data(surface.get());
  const int stride = cairo().image_surface_get_stride(surface.get());
  // One dot is one pixel here, as pngResolution() takes the page's own resolution when it has one.
  for (const DotBlock& block : page.blocks) {
    for (int row = 0; row < block.height; ++row) {
      for (int column = 0; column < block.width; ++column) {
        const int x = block.x + column;
        const int y = block.y + row;
        // The sheet's size is rounded, so a dot at the right or bottom edge can fall outside the
        // picture and is dropped.
        if (block.dots[static_cast<std::size_t>(row * block.width + column)] == 0 || x >= width || y >= height)
          continue;
        // Full ink, also over the softer edge of a letter drawn before.
        alpha[static_cast<std::ptrdiff_t>(y) * stride + x] = 255;
      }
    }
  }
  std::string bytes;
  // Allocated here rather than in writeGreyPng(), where a jump would skip its destructor.
  std::string row(static_cast<std::size_t>(width), '\0');
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // Either creation can give null; `written` is then false and the common path below still cleans
  // up.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && writeGreyPng(png, info, &bytes, alpha, width, height, stride, resolution,
                                            reinterpret_cast<unsigned char*>(row.data()));
  // Comes before the throw so that a failed write releases libpng's structures as well.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw PlatformError("draw", "the PNG page", "libpng failed");
  return bytes;
}

}  // namespace zo::platform
