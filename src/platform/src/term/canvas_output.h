#pragma once
// How the graphics canvas reaches the terminal: pixels (sixel, kitty graphics) or Unicode
// block symbols, each turned into bytes by the canvas encoders. The seam between the backend
// (which writes, places and redraws) and the encoders (which only encode).

#include <memory>
#include <string>

#include "term/frame_renderer.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/picture_place.h"
#include "zo/platform/protocol_choice.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform::term {

// The pixels the terminal can show a sixel image in (its text area); zero when not known.
struct PixelArea {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The terminal as the canvas outputs see it: its cells, and its text area in pixels as the kernel
// reports it (a border may be counted in) with the largest sixel image it takes.
struct TerminalGeometry {
  int columns = 80;
  int rows = 25;
  PixelArea pixels;      // zero when not known
  PixelArea sixelLimit;  // zero when not known: no limit but the text area
  friend bool operator==(const TerminalGeometry&, const TerminalGeometry&) = default;
};

// Where a picture goes: the largest area of the text window that keeps the PC screen's 4:3 shape
// (whole multiples of the canvas where they lose little; smaller than the canvas where the area is,
// down to half of it), centred; `fromTopLeft` when a sixel image
// may start at the screen's top left, else it starts at the cell `cellRow`, `cellColumn` (from 0).
struct PictureLayout {
  bool pixels = false;  // false: the text area is too small, show symbols
  PicturePlace place;
  int cellWidth = kCellWidth;
  int cellHeight = kCellHeight;
  bool fromTopLeft = true;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};
PictureLayout layoutPicture(const TerminalGeometry& geometry, GraphicsProtocol protocol);

class CanvasOutput {
 public:
  virtual ~CanvasOutput() = default;
  // Bytes that show the canvas over the whole terminal. Whatever the terminal's cells held
  // is lost, so `text` is told to draw every cell when the text screen returns. Shown again
  // over its own last picture, an output may send only what changed.
  virtual std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) = 0;
  // Bytes that take the picture away before the text screen is drawn again.
  virtual std::string leave(FrameRenderer& text) = 0;
  // The terminal no longer shows the last picture (the screen was cleared or redrawn): the
  // next show sends it whole.
  virtual void forget() {}
  // The terminal's size changed (or its pixels became known).
  virtual void setGeometry(const TerminalGeometry&) {}
};

// A pixel output lays the picture out by layoutPicture (at the top left, unscaled, when the area is
// not known); an area smaller than the canvas takes a smaller picture that keeps every line, and
// only one smaller than half the canvas each way shows the canvas as symbols instead, until the
// area is large enough. Shown again over its own picture,
// it sends only the part that changed. Symbols fill the whole terminal, as braille dots unless
// `symbols` says blocks; a pixel output's stand-in is always block symbols.
std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors,
                                               const TerminalGeometry& geometry = {},
                                               SymbolStyle symbols = SymbolStyle::Braille);

// The terminal's answer to the sixel geometry query (XTSMGRAPHICS, ESC [ ? 2 ; 1 ; 0 S), which
// is ESC [ ? 2 ; 0 ; width ; height S; nothing for any other bytes or a refusal.
inline constexpr std::string_view kSixelGeometryQuery = "\x1b[?2;1;0S";
PixelArea sixelGeometryOf(std::string_view reply);

}  // namespace zo::platform::term
