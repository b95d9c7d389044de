#pragma once
// The charts the printout tests print: the print tests' canvases and the first screen of every
// indicator's chart, drawn from the shared breadth data.

#include <string>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::test {

struct NamedChart {
  std::string name;
  platform::GraphicsCanvas canvas;
};
const std::vector<NamedChart>& printedCharts();

}  // namespace zo::test
