#pragma once
// cairo, loaded the first time a printout is drawn as pages instead of at every program start:
// a program that only prints to a file, a device or a command never loads it, nor the font and
// picture libraries behind it.

#include <cairo-pdf.h>
#include <cairo.h>

namespace zo::platform::pages {

// The functions the page drawing calls, each by its name without the "cairo_" prefix.
// clang-format off
#define ZO_CAIRO_FUNCTIONS(X)        \
  X(pdf_surface_create_for_stream)   \
  X(pdf_surface_set_size)            \
  X(image_surface_create)            \
  X(image_surface_get_data)          \
  X(image_surface_get_stride)        \
  X(surface_flush)                   \
  X(surface_mark_dirty)              \
  X(surface_finish)                  \
  X(surface_status)                  \
  X(surface_destroy)                 \
  X(create)                          \
  X(destroy)                         \
  X(status)                          \
  X(status_to_string)                \
  X(save)                            \
  X(restore)                         \
  X(scale)                           \
  X(set_source_rgb)                  \
  X(pattern_create_for_surface)      \
  X(pattern_set_filter)              \
  X(pattern_destroy)                 \
  X(mask)                            \
  X(show_page)                       \
  X(select_font_face)                \
  X(set_font_size)                   \
  X(get_scaled_font)                 \
  X(scaled_font_text_to_glyphs)      \
  X(show_glyphs)                     \
  X(glyph_free)
// clang-format on

struct CairoLibrary {
#define ZO_CAIRO_POINTER(name) decltype(&::cairo_##name) name = nullptr;
  ZO_CAIRO_FUNCTIONS(ZO_CAIRO_POINTER)
#undef ZO_CAIRO_POINTER
};

// The library, loaded on the first call; PlatformError when the system cannot load it or it
// lacks one of the functions.
const CairoLibrary& cairo();

}  // namespace zo::platform::pages
