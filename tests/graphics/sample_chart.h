#pragma once
// A canvas drawn like a chart (frame, grid, labels, bars, an indicator line), for the encoder tests.

#include "zo/platform/graphics_canvas.h"

namespace zo::platform::testing {

GraphicsCanvas sampleChart();

}  // namespace zo::platform::testing
