#pragma once
// The graphics canvas as an indexed PNG: 640x350, a palette of the 16 PC colours, one index per pixel.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {

// The PC's 16 colours as 0xRRGGBB, in BIOS order.
inline constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Writes the canvas; false (and no file left behind) when the file cannot be written.
bool writeCanvasPng(const GraphicsCanvas& canvas, const std::filesystem::path& path);

// The same PNG as bytes, for a caller that writes the file its own way; nothing when libpng fails.
std::optional<std::string> canvasPngBytes(const GraphicsCanvas& canvas);

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<std::uint8_t> indices;   // row by row, one palette index per pixel
};

// Reads a palette PNG back as its indices; nothing for a missing file or an image without a palette.
std::optional<IndexedPng> readPngIndices(const std::filesystem::path& path);

}  // namespace zo::platform
