/*
 * Turns an area of the terminal picture into the escape sequences of kitty's graphics protocol.
 * encodeKittyArea samples one palette colour per terminal pixel, packs the RGB bytes with zlib,
 * writes them as base64 and cuts that text into chunks, one escape sequence each. The image id it
 * is given is what kittyDeleteImage names later to remove the picture.
 */
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zo/platform/canvas_png.h"
#include "zo/platform/kitty_encoder.h"

namespace zo::platform {
namespace {

// The protocol's limit for one chunk's payload. It is a multiple of 4, so no base64 group is split
// between chunks.
constexpr std::size_t kKittyChunk = 4096;

// Three bytes become four digits. A tail of one byte ends in "==", a tail of two in "=", so the
// length is a multiple of four.
std::string base64(const std::vector<unsigned char>& data) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    const std::uint32_t v = std::uint32_t{data[i]} << 16 | std::uint32_t{data[i + 1]} << 8 | data[i + 2];
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < data.size()) {
    const bool two = i + 1 < data.size();
    const std::uint32_t v = std::uint32_t{data[i]} << 16 | (two ? std::uint32_t{data[i + 1]} << 8 : 0u);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

std::string encodeKittyArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const KittyAreaOptions& options) {
  // An empty rectangle is sent as one pixel, since a size of 0 would leave nothing to show.
  const int width = std::max(image.width(), 1);
  const int height = std::max(image.height(), 1);
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = image.y0; y < image.y0 + height; ++y) {
    for (int x = image.x0; x < image.x0 + width; ++x) {
      const std::uint32_t color = kPcPalette[static_cast<std::size_t>(place.colorAt(canvas, x, y) & 0x0F)];
      rgb.push_back(static_cast<unsigned char>(color >> 16));
      rgb.push_back(static_cast<unsigned char>(color >> 8));
      rgb.push_back(static_cast<unsigned char>(color));
    }
  }
  // The bound is the worst case for this input, so the buffer suffices; compress2 then replaces it
  // with the real size. Level 1 favours speed over size.
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK) return {};
  packed.resize(packedSize);
  const std::string payload = base64(packed);
  const std::string id = std::to_string(options.imageId);
  std::string out;
  // zlib's stream has a header and a check sum, so the payload is never empty.
  for (std::size_t at = 0; at < payload.size(); at += kKittyChunk) {
    const bool more = at + kKittyChunk < payload.size();
    out += "\x1b_G";
    // The picture's keys go in the first chunk alone. C=1 keeps the cursor where it is, q=2
    // silences the terminal's replies.
    if (at == 0) {
      out += "a=T,f=24,o=z,s=" + std::to_string(width) + ",v=" + std::to_string(height) + ",i=" + id +
             ",p=1,X=" + std::to_string(options.offsetX) + ",Y=" + std::to_string(options.offsetY) +
             ",z=" + std::to_string(options.layer) + ",C=1,q=2,";
    }
    // 5000 digits go out as 4096 with m=1 and 904 with m=0, which completes the image.
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, kKittyChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string kittyDeleteImage(std::uint32_t imageId) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(imageId) + ",q=2\x1b\\";
}

}  // namespace zo::platform
