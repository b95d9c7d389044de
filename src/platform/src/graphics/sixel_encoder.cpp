#include <algorithm>
#include <array>
#include <string>

#include "zo/platform/canvas_encoders.h"
#include "zo/platform/canvas_png.h"

namespace zo::platform {
namespace {

constexpr int kSixelBandHeight = 6;

void appendRun(std::string& out, char sixel, int count) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's row of sixels, trailing empty sixels left out.
void appendSixelRow(std::string& out, const std::uint8_t* bits, int width) {
  while (width > 0 && bits[width - 1] == 0) --width;
  int x = 0;
  while (x < width) {
    int end = x + 1;
    while (end < width && bits[end] == bits[x]) ++end;
    appendRun(out, static_cast<char>('?' + bits[x]), end - x);
    x = end;
  }
}

int percent(std::uint32_t channel) { return static_cast<int>((channel * 100 + 127) / 255); }

}  // namespace

std::string encodeSixel(const GraphicsCanvas& canvas, int scale) {
  scale = std::max(scale, 1);
  const int width = kCanvasWidth * scale;
  const int height = kCanvasHeight * scale;
  const auto& pixels = canvas.pixels();

  std::array<bool, 16> used{};
  used[0] = true;
  for (const std::uint8_t p : pixels) used[p & 0x0F] = true;

  // Private colour registers; pixels not painted keep what is under them, and every band is first
  // painted whole in colour 0, so the image is opaque however the terminal fills its background.
  std::string out = "\x1bP0;1q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (std::size_t c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    const std::uint32_t rgb = kPcPalette[c];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(percent(rgb >> 16)) + ";" +
           std::to_string(percent((rgb >> 8) & 0xFF)) + ";" + std::to_string(percent(rgb & 0xFF));
  }

  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
  for (int top = 0; top < height; top += kSixelBandHeight) {
    const int bandRows = std::min(kSixelBandHeight, height - top);
    std::fill(bits.begin(), bits.end(), std::uint8_t{0});
    std::array<bool, 16> inBand{};
    for (int dy = 0; dy < bandRows; ++dy) {
      const std::uint8_t* row = &pixels[static_cast<std::size_t>((top + dy) / scale * kCanvasWidth)];
      for (int x = 0; x < width; ++x) {
        const int c = row[x / scale] & 0x0F;
        bits[static_cast<std::size_t>(c * width + x)] |= static_cast<std::uint8_t>(1u << dy);
        inBand[static_cast<std::size_t>(c)] = true;
      }
    }
    if (top > 0) out += '-';
    out += "#0";
    appendRun(out, static_cast<char>('?' + (1 << bandRows) - 1), width);
    for (int c = 1; c < 16; ++c) {
      if (!inBand[static_cast<std::size_t>(c)]) continue;
      out += "$#" + std::to_string(c);
      appendSixelRow(out, &bits[static_cast<std::size_t>(c * width)], width);
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace zo::platform
