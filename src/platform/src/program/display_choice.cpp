/*
 * Chooses the display from the explicit setting first and from the surroundings second; a setting
 * that matches none of the three names exactly counts as not set.
 */
#include "program/display_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

namespace zo::platform {

DisplayKind chooseDisplay(const DisplaySituation& situation) {
  const std::string_view setting = situation.setting != nullptr ? situation.setting : "";
  if (setting == "headless") return DisplayKind::Headless;
  if (setting == "window") return DisplayKind::Window;
  if (setting == "terminal") return DisplayKind::Terminal;
  // A variable that is present but empty counts as unset.
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (!situation.hasTerminal && (set(situation.x11Display) || set(situation.waylandDisplay)))
    return DisplayKind::Window;
  return DisplayKind::Terminal;
}

bool hasControllingTerminal() {
  // Opening /dev/tty finds the controlling terminal even when standard input is redirected.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ::isatty(0) == 1;
  ::close(fd);
  return true;
}

}  // namespace zo::platform
