#pragma once
// The device names the programs open, and where the printer ports lead.

#include <optional>
#include <string_view>

namespace zo::platform {

// 1 for "LPT1:", 2 for "LPT2:" (any case, the colon optional); nothing for other names.
std::optional<int> printerPortOf(std::string_view deviceName);
bool isScreenDevice(std::string_view deviceName);  // "SCRN:"
// A destination in /dev names a device: it is written to only when it is there, never created.
bool isDevicePath(std::string_view destination);

}  // namespace zo::platform
