#pragma once
// How the graphics canvas reaches the terminal: pixels (sixel, kitty graphics) or Unicode
// block symbols, each turned into bytes by the canvas encoders. The seam between the backend
// (which writes, places and redraws) and the encoders (which only encode).

#include <memory>
#include <string>

#include "term/frame_renderer.h"
#include "zo/platform/canvas_encoders.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::platform::term {

class CanvasOutput {
 public:
  virtual ~CanvasOutput() = default;
  // Bytes that show the canvas over the whole 80x25 area. Whatever the terminal's cells held
  // is lost, so `text` is told to draw every cell when the text screen returns.
  virtual std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) = 0;
  // Bytes that take the picture away before the text screen is drawn again.
  virtual std::string leave(FrameRenderer& text) = 0;
};

std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors);

}  // namespace zo::platform::term
