/*
 * Opens the cairo shared library at run time and fills a table with the addresses of its
 * functions, stopping with an error that names the library and the reason at the first failure.
 */
#include "printed_pages/cairo_library.h"

#include <dlfcn.h>

#include <string>

#include "zo/platform/platform_error.h"

namespace zo::platform::pages {
namespace {

constexpr const char* kLibrary = "libcairo.so.2";

[[noreturn]] void cannotLoad(const std::string& reason) {
  throw PlatformError("draw the printout's pages with", kLibrary, reason);
}

CairoLibrary load() {
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, not in the middle of
  // drawing.
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) cannotLoad(::dlerror());
  CairoLibrary functions;
#define ZO_CAIRO_RESOLVE(name)                                                                   \
  functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(library, "cairo_" #name)); \
  if (!functions.name) cannotLoad("it has no cairo_" #name);
  ZO_CAIRO_FUNCTIONS(ZO_CAIRO_RESOLVE)
#undef ZO_CAIRO_RESOLVE
  return functions;  // the library stays loaded for the rest of the run
}

}  // namespace

const CairoLibrary& cairo() {
  // If load() throws, the static stays uninitialised and the next call tries again.
  static const CairoLibrary functions = load();
  return functions;
}

}  // namespace zo::platform::pages
