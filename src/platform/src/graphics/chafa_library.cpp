/*
 * Loads libchafa at run time and hands out a table of its functions, complete or not at all.
 */
#include "graphics/chafa_library.h"

#include <dlfcn.h>

#include <string>

#include "zo/platform/platform_error.h"

namespace zo::platform::symbols {
namespace {

constexpr const char* kLibrary = "libchafa.so.0";

[[noreturn]] void cannotLoad(const std::string& reason) {
  throw PlatformError("show the chart in block symbols with", kLibrary, reason);
}

ChafaLibrary load() {
  // RTLD_NOW binds the library's own symbols at once, so a missing one fails here and not in the
  // middle of drawing.
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) cannotLoad(::dlerror());
  ChafaLibrary functions;
#define ZO_CHAFA_RESOLVE(name)                                                                   \
  functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(library, "chafa_" #name)); \
  if (!functions.name) cannotLoad("it has no chafa_" #name);
  ZO_CHAFA_FUNCTIONS(ZO_CHAFA_RESOLVE)
#undef ZO_CHAFA_RESOLVE
  return functions;  // the library stays loaded for the rest of the run
}

}  // namespace

const ChafaLibrary& chafa() {
  // Initialised once, with other threads waiting; if load throws, the next call tries again.
  static const ChafaLibrary functions = load();
  return functions;
}

}  // namespace zo::platform::symbols
