// The canvas outputs as a marker line moves over a chart: every move reaches the terminal, and
// a move sends a small part of what the whole picture takes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "term/canvas_output.h"
#include "term/frame_renderer.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::platform::term {
namespace {

// Frame, grid, labels and bars, as a chart draws them.
GraphicsCanvas chart() {
  GraphicsCanvas canvas;
  canvas.rectangle(39, 29, 639, 340, 7);
  for (int y = 60; y < 340; y += 40) canvas.line(40, y, 638, y, 8);
  for (int row = 3; row <= 23; row += 4) canvas.text(row, 1, "512.5", 9);
  canvas.text(1, 30, "OEX  4123.5", 15);
  for (int x = 41; x < 632; x += 3) canvas.line(x, 200 - (x * 7) % 90, x, 230 - (x * 3) % 40, 11);
  return canvas;
}

// The chart with the marker at x and a readout that changes with it.
GraphicsCanvas withMarker(const GraphicsCanvas& base, int x) {
  GraphicsCanvas canvas = base;
  canvas.line(x, 30, x, 340, 3);
  canvas.text(2, 60, std::to_string(x * 37 % 10000), 14);
  return canvas;
}

struct Way {
  const char* name;
  GraphicsProtocol protocol;
  SymbolStyle symbols;
};

class CanvasOutputMoves : public ::testing::TestWithParam<Way> {};

// Kitty places each changed part as an image of its own over the picture, and there is room
// for a few dozen; a marker held down for longer must still move on the screen.
TEST_P(CanvasOutputMoves, EveryMoveOfAHeldKeyIsSentAndIsSmallAgainstTheWholePicture) {
  FrameRenderer text(ColorMode::TrueColor);
  // 80 x 25 cells of 10 x 20 pixels: room for the picture scaled up.
  const std::unique_ptr<CanvasOutput> output = makeCanvasOutput(GetParam().protocol, ColorMode::TrueColor,
                                                                {80, 25, {800, 500}, {}}, GetParam().symbols);
  const GraphicsCanvas base = chart();
  const std::size_t whole = output->show(withMarker(base, 600), text).size();
  ASSERT_GT(whole, 0u);
  int small = 0;
  for (int move = 1; move <= 150; ++move) {
    const std::string bytes = output->show(withMarker(base, 600 - 3 * move), text);
    ASSERT_FALSE(bytes.empty()) << GetParam().name << ": move " << move << " sent nothing";
    small += bytes.size() * 4 <= whole ? 1 : 0;
  }
  // Kitty sends the whole picture again when its overlays run out, a few times in 150 moves.
  EXPECT_GE(small, 140) << GetParam().name;
}

// Shown again unchanged, nothing is sent.
TEST_P(CanvasOutputMoves, TheSameCanvasAgainSendsNothing) {
  FrameRenderer text(ColorMode::TrueColor);
  const std::unique_ptr<CanvasOutput> output = makeCanvasOutput(GetParam().protocol, ColorMode::TrueColor,
                                                                {80, 25, {800, 500}, {}}, GetParam().symbols);
  const GraphicsCanvas canvas = withMarker(chart(), 300);
  ASSERT_FALSE(output->show(canvas, text).empty());
  EXPECT_EQ(output->show(canvas, text), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, CanvasOutputMoves,
                         ::testing::Values(Way{"braille", GraphicsProtocol::Symbols, SymbolStyle::Braille},
                                           Way{"blocks", GraphicsProtocol::Symbols, SymbolStyle::Blocks},
                                           Way{"sixel", GraphicsProtocol::Sixel, SymbolStyle::Braille},
                                           Way{"kitty", GraphicsProtocol::Kitty, SymbolStyle::Braille}),
                         [](const ::testing::TestParamInfo<Way>& way) {
                           return std::string(way.param.name);
                         });

}  // namespace
}  // namespace zo::platform::term
