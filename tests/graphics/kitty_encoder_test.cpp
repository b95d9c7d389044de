/*
 * Turns canvases into kitty graphics escape sequences and takes the result apart again to compare
 * it with what was drawn. splitChunks separates each sequence into control keys and payload; the
 * joined payloads then go through decodeBase64 and zlib's uncompress, and the RGB bytes are
 * checked against the canvas's palette colours. The remaining tests bound the size of the output
 * and read the keys of the delete command. The helpers report malformed data as non-fatal
 * failures, so a test can go on after one.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "sample_chart.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/kitty_encoder.h"

namespace zo::platform {
namespace {

struct KittyChunk {
  std::map<std::string, std::string> keys;
  std::string payload;
};

std::vector<KittyChunk> splitChunks(const std::string& data) {
  std::vector<KittyChunk> chunks;
  std::size_t at = 0;
  while (at < data.size()) {
    EXPECT_EQ(data.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    const std::size_t end = data.find("\x1b\\", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated chunk";
      break;
    }
    // For "\x1b_Gm=1;AAAA\x1b\\" at 0, the terminator is found at 11, the body is the 8 characters
    // "m=1;AAAA", and the next chunk starts at 13.
    const std::string body = data.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    KittyChunk chunk;
    chunk.payload = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
    // Without a semicolon the position is npos, and the whole body is taken as control keys with
    // an empty payload.
    const std::string control = body.substr(0, semicolon);
    for (std::size_t k = 0; k < control.size();) {
      std::size_t comma = control.find(',', k);
      if (comma == std::string::npos) comma = control.size();
      const std::string pair = control.substr(k, comma - k);
      const std::size_t eq = pair.find('=');
      chunk.keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      k = comma + 1;
    }
    chunks.push_back(chunk);
    at = end + 2;
  }
  return chunks;
}

std::vector<unsigned char> decodeBase64(const std::string& text) {
  std::vector<unsigned char> out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char ch : text) {
    int v = -1;
    if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
    if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
    if (ch == '+') v = 62;
    if (ch == '/') v = 63;
    if (ch == '=') break;
    EXPECT_GE(v, 0) << "bad base64 character " << ch;
    // Each character adds six bits and a byte leaves once eight are waiting. "TQ==" gives 19 and
    // 16, so the buffer is 1232 with 12 bits; shifted right by 4 that is 77, the letter M. The
    // four bits left over are dropped at the '='.
    buffer = buffer << 6 | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(buffer >> bits));
    }
  }
  return out;
}

// The whole canvas as one image at its own size.
std::string wholeCanvasKitty(const GraphicsCanvas& canvas, const KittyAreaOptions& options = {}) {
  const PicturePlace place;
  return encodeKittyArea(canvas, place, place.rect(), options);
}

TEST(KittyEncoder, PayloadInflatesToTheCanvasRgb) {
  const GraphicsCanvas canvas = testing::sampleChart();
  const auto chunks =
      splitChunks(wholeCanvasKitty(canvas, {.imageId = 7, .offsetX = 3, .offsetY = 5, .layer = 2}));
  ASSERT_FALSE(chunks.empty());
  const auto& first = chunks.front().keys;
  EXPECT_EQ(first.at("a"), "T");
  EXPECT_EQ(first.at("f"), "24");
  EXPECT_EQ(first.at("o"), "z");
  EXPECT_EQ(first.at("s"), "640");
  EXPECT_EQ(first.at("v"), "350");
  EXPECT_EQ(first.at("i"), "7");
  EXPECT_EQ(first.at("X"), "3");
  EXPECT_EQ(first.at("Y"), "5");
  EXPECT_EQ(first.at("z"), "2");
  std::string payload;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const bool last = i + 1 == chunks.size();
    EXPECT_EQ(chunks[i].keys.at("m"), last ? "0" : "1");
    if (!last) {
      // 4096 is a multiple of four, so a full chunk ends between base64 groups and the payloads
      // can be joined before decoding.
      EXPECT_EQ(chunks[i].payload.size(), 4096u);
    }
    EXPECT_LE(chunks[i].payload.size(), 4096u);
    if (i > 0) {
      EXPECT_EQ(chunks[i].keys.size(), 1u);  // later chunks carry only m
    }
    payload += chunks[i].payload;
  }
  const auto packed = decodeBase64(payload);
  // One byte more than the 672000 expected. uncompress sets size to what it produced, so a picture
  // that is too long shows as a wrong size or an error.
  std::vector<unsigned char> rgb(640 * 350 * 3 + 1);
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  ASSERT_EQ(size, 640u * 350u * 3u);
  // Counted and checked once, so a wrong picture gives one failure and not up to 224000.
  int mismatches = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t at = static_cast<std::size_t>((y * 640 + x) * 3);
      const std::uint32_t got = std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
      if (got != kPcPalette[static_cast<std::size_t>(canvas.pixel(x, y))]) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(KittyEncoder, ChartFrameIsSmallAndSpansSeveralChunksOnlyWhenNeeded) {
  const std::string chart = wholeCanvasKitty(testing::sampleChart());
  EXPECT_LT(chart.size(), 40000u);
  const auto blank = splitChunks(wholeCanvasKitty(GraphicsCanvas{}));
  // An assertion that stops the test, because the next line indexes the first chunk. Even a lone
  // chunk has to carry m=0.
  ASSERT_EQ(blank.size(), 1u);
  EXPECT_EQ(blank[0].keys.at("m"), "0");
}

TEST(KittyEncoder, DeleteNamesTheImage) {
  const auto chunks = splitChunks(kittyDeleteImage(42));
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].keys.at("a"), "d");
  EXPECT_EQ(chunks[0].keys.at("d"), "I");
  EXPECT_EQ(chunks[0].keys.at("i"), "42");
}

}  // namespace
}  // namespace zo::platform
