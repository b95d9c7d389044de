#pragma once
// A short message on the chart's top text row, shown while the chart stays on the screen.

#include <string_view>

namespace zo::platform {
struct Machine;
}

namespace zo::chart {

constexpr int kChartMessageRow = 1;
constexpr int kChartMessageColor = 12;        // light red
constexpr double kChartMessageSeconds = 4.0;  // or until a key is pressed

// Shows `text` (cut to the row's width) on text row 1 of the machine's canvas, waits until a
// key is pressed or kChartMessageSeconds have passed, and puts back what the row showed
// before. A key that ends the wait only dismisses the message: it is taken and not acted on.
void showChartMessage(platform::Machine& machine, std::string_view text);

}  // namespace zo::chart
