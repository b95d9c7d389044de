#pragma once
// The graphics canvas as sixel images: pure functions from a canvas to the bytes a terminal needs.

#include <array>
#include <string>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/picture_place.h"

namespace zo::platform {

// One sixel image (DCS ... ST) of the terminal pixels in `image`, in the canvas's 16-colour palette,
// run-length encoded (drawn with its top left where the image goes): the picture where it lies,
// black around it. Only the pixels in `paint` are set; the others stay as the terminal shows them
// (the image's background is transparent).
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint);
// The colours the canvas uses (colour 0 always): the palette every sixel image of it defines.
using SixelColors = std::array<bool, 16>;
SixelColors sixelColors(const GraphicsCanvas& canvas);
// The same with the canvas's colours found once for several images of it.
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint, const SixelColors& colors);

}  // namespace zo::platform
