#pragma once
// Reading back a shot of the window: the picture at the canvas's 640 x 350, each pixel taken at
// the middle of where the window draws it; and what a text screen of a headless trace looks
// like in those pixels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session.h"
#include "zo/platform/screen.h"

namespace zo::window_test {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<RgbPicture> readRgbPng(const std::filesystem::path& path);
// Writes the picture as an RGB PNG; false when the file cannot be written.
bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& path);

// The 640 x 350 picture inside a window-sized image (the largest centred 4:3 area).
RgbPicture canvasPixelsOf(const RgbPicture& window);
// Whether every pixel is one of the 16 PC colours (nothing smoothed).
bool onlyPcColours(const RgbPicture& picture);

// The screen a headless trace recorded.
platform::Screen screenOf(const test::TraceScreen& trace);
// The screen as the PC draws it: every cell its glyph in its colours, the cursor in its lines.
RgbPicture expectedPicture(const platform::Screen& screen);
// An indexed canvas PNG in the PC colours.
std::optional<RgbPicture> canvasPicture(const std::filesystem::path& png);

// "" when alike, else the first cells (row, column) that differ.
std::string differingCells(const RgbPicture& expected, const RgbPicture& actual);

}  // namespace zo::window_test
