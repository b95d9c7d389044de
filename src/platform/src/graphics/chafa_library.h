#pragma once
// libchafa, loaded the first time block symbols are drawn instead of at every program start:
// a program that never shows a chart in block symbols does not load it, nor GLib behind it
// (the two took about 0.9 ms of every start, most of a program switch).

#include <chafa.h>

namespace zo::platform::symbols {

// The functions the block encoder calls, each by its name without the "chafa_" prefix.
// clang-format off
#define ZO_CHAFA_FUNCTIONS(X) \
  X(set_n_threads)                            \
  X(symbol_map_new)                           \
  X(symbol_map_add_by_tags)                   \
  X(symbol_map_unref)                         \
  X(canvas_config_new)                        \
  X(canvas_config_set_canvas_mode)            \
  X(canvas_config_set_symbol_map)             \
  X(canvas_config_set_preprocessing_enabled)  \
  X(canvas_config_set_geometry)               \
  X(canvas_config_unref)                      \
  X(canvas_new)                               \
  X(canvas_unref)                             \
  X(canvas_draw_all_pixels)                   \
  X(canvas_get_char_at)                       \
  X(canvas_get_raw_colors_at)
// clang-format on

struct ChafaLibrary {
#define ZO_CHAFA_POINTER(name) decltype(&::chafa_##name) name = nullptr;
  ZO_CHAFA_FUNCTIONS(ZO_CHAFA_POINTER)
#undef ZO_CHAFA_POINTER
};

// The library, loaded on the first call (from any thread); PlatformError when the system
// cannot load it or it lacks one of the functions.
const ChafaLibrary& chafa();

}  // namespace zo::platform::symbols
