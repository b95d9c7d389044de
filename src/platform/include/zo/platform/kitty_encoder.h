#pragma once
// The graphics canvas as kitty graphics images: pure functions from a canvas to the bytes a
// terminal needs.

#include <cstdint>
#include <string>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/picture_place.h"

namespace zo::platform {

struct KittyAreaOptions {
  std::uint32_t imageId = 201;  // a new image with the same id replaces the one shown
  int offsetX = 0;              // pixels right and down of the cursor cell's top left
  int offsetY = 0;
  int layer = 0;  // kitty's z-index: a higher layer lies over a lower
};
// The terminal pixels in `image` (as encodeSixelArea draws them) as one kitty image at its own
// size: zlib-compressed 24-bit RGB, base64, in chunks of 4096 characters, placed at the cursor cell
// plus the offset without moving the cursor, the terminal sending no reply; a new one with the
// same id replaces it.
std::string encodeKittyArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const KittyAreaOptions& options);
// Removes the image (and frees its data) when the program returns to the text screen.
std::string kittyDeleteImage(std::uint32_t imageId = 201);

}  // namespace zo::platform
