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

// The pixels the terminal can show a sixel image in (its text area); zero when not known.
struct PixelArea {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

class CanvasOutput {
 public:
  virtual ~CanvasOutput() = default;
  // Bytes that show the canvas over the whole 80x25 area. Whatever the terminal's cells held
  // is lost, so `text` is told to draw every cell when the text screen returns. Shown again
  // over its own last picture, an output may send only what changed.
  virtual std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) = 0;
  // Bytes that take the picture away before the text screen is drawn again.
  virtual std::string leave(FrameRenderer& text) = 0;
  // The terminal no longer shows the last picture (the screen was cleared or redrawn): the
  // next show sends it whole.
  virtual void forget() {}
  // The terminal's text area in pixels changed (or became known).
  virtual void setPixelArea(PixelArea) {}
};

// A sixel output draws the canvas at the largest whole scale that fits `area` (1 when the area
// is not known); when the area is known and smaller than the canvas, the picture would scroll
// or be cut, so it shows the canvas as block symbols instead until the area is large enough.
std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors,
                                               PixelArea area = {});

// The terminal's answer to the sixel geometry query (XTSMGRAPHICS, ESC [ ? 2 ; 1 ; 0 S), which
// is ESC [ ? 2 ; 0 ; width ; height S; nothing for any other bytes or a refusal.
inline constexpr std::string_view kSixelGeometryQuery = "\x1b[?2;1;0S";
PixelArea sixelGeometryOf(std::string_view reply);

}  // namespace zo::platform::term
