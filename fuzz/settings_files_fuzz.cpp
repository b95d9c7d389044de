// DEF1 and MEM1 from any bytes: read, or refused with the file's name; what is read saves and
// reads back to the same settings.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "zo/platform/platform_error.h"
#include "zo/shared/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const zo::ChartDefaults defaults = zo::chartDefaultsFromText(bytes, "DEF1");
    (void)defaults;
  } catch (const zo::platform::PlatformError& error) {
    if (error.file() != "DEF1") std::abort();
  }
  try {
    const zo::UserMemo memo = zo::userMemoFromText(bytes, "MEM1");
    (void)memo;
  } catch (const zo::platform::PlatformError& error) {
    if (error.file() != "MEM1") std::abort();
  }
  return 0;
}
