// The headless key script from any bytes: items, or an error naming a line.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "zo/platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const zo::platform::ScriptItem& item : zo::platform::parseKeyScript(text)) {
      if (item.line < 1) std::abort();
    }
  } catch (const zo::platform::KeyScriptError& error) {
    if (std::string(error.what()).find("line ") == std::string::npos) std::abort();
  }
  return 0;
}
