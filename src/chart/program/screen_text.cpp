#include "zo/plotrix/screen_text.h"

#include <cmath>
#include <limits>
#include <string>

#include "zo/shared/numbers.h"

namespace zo::plotrix {

namespace {
constexpr int kPrintZoneWidth = 14;
}

void setForeground(platform::TextConsole& console, int foreground) {
  console.setColor(foreground, kScreenBackground);
}

void advanceToNextPrintZone(platform::TextConsole& console) {
  const int column = console.cursorColumn();
  const int nextZoneStart = ((column - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
  if (nextZoneStart + kPrintZoneWidth - 1 > platform::kColumns) {
    console.writeLine();
    return;
  }
  console.write(std::string(static_cast<std::size_t>(nextZoneStart - column), ' '));
}

float readNumberOrEmpty(platform::TextConsole& console) {
  for (;;) {
    const std::string line = console.readLine();
    if (line.find_first_not_of(" \t") == std::string::npos) return 0;
    // A number beyond single precision is refused like text.
    if (isNumber(line) && std::fabs(textToNumber(line)) <= std::numeric_limits<float>::max()) {
      return static_cast<float>(textToNumber(line));
    }
    console.writeLine("?Redo from start");
  }
}

void clearToStandardScreen(platform::TextConsole& console) {
  console.resetTextWindow();
  setForeground(console, color::LightCyan);
  console.clear();
}

}  // namespace zo::plotrix
