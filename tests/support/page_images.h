#pragma once
// Reading pages back for the printout tests: a PNG page's black pixels, a PDF's pages drawn by
// poppler's pdftoppm without smoothing, and the chart canvases the printers print.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::test {

using DotSet = std::set<std::pair<int, int>>;  // (x, y) on the page's grid

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  // The pHYs chunk of a PNG, dots per metre across and down; 0 when there was none.
  std::uint32_t metreX = 0;
  std::uint32_t metreY = 0;
  DotSet black() const;
};

std::optional<GreyImage> readGreyPng(const std::string& bytes);
// Every page of a PDF drawn by pdftoppm at the given resolution, with no smoothing of images
// or shapes; nothing when pdftoppm fails.
std::optional<std::vector<GreyImage>> rasterisePdf(const std::filesystem::path& pdf, int dpiX, int dpiY);
// The text of a PDF by pdftotext in its layout mode, pages separated by form feeds.
std::optional<std::string> pdfText(const std::filesystem::path& pdf);
bool popplerAvailable();

// The canvas's non-zero pixels as the printer puts them: a quarter turn clockwise, the left
// edge of the screen along the top of the paper, moved by (left, top). The streams never carry
// a dot byte of 13 (sent as 14): `groupsAcross` says whether the eight pixels of a byte run
// across the screen (the dot-matrix bands) or down it from the bottom (the laser rows), and
// such a group prints as 14.
DotSet turnedDots(const platform::GraphicsCanvas& canvas, int left, int top, bool groupsAcross);

}  // namespace zo::test
