/*
 * Writes canvases to PNG files and reads them back as palette indices, so the writer and
 * readPngIndices are checked against each other and against the canvas. The signature test looks
 * at the raw bytes instead, and the last two tests cover paths and files that must be refused
 * through the return value.
 */
#include "zo/platform/canvas_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_directory.h"

namespace zo::platform {
namespace {

// A directory of the test's own: the same test run by two builds at once must not share one.
class CanvasPng : public ::testing::Test {
 protected:
  test::TempDir dir_{"zo-canvas-png"};
};

TEST_F(CanvasPng, RoundTripKeepsEveryIndexAndThePcPalette) {
  GraphicsCanvas canvas;
  // Sixteen slanted lines, each 40 columns wide, fill the width exactly (15 * 40 + 39 = 639) and
  // bring in each colour index.
  for (int c = 0; c < 16; ++c) canvas.line(c * 40, 0, c * 40 + 39, 349, c);
  canvas.rectangle(0, 1, 639, 349, 7);
  canvas.text(1, 1, "OEX  S=  12.5", 15);
  canvas.point(639, 0, 13);
  const auto path = dir_ / "chart.png";
  ASSERT_TRUE(writeCanvasPng(canvas, path));
  const auto image = readPngIndices(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 350);
  ASSERT_EQ(image->palette.size(), 16u);
  EXPECT_EQ(image->palette[0], 0x000000u);
  // Entries are 0xRRGGBB. Colour 6 is the PC's brown, with half the green that a regular dark
  // yellow would have.
  EXPECT_EQ(image->palette[6], 0xAA5500u);
  EXPECT_EQ(image->palette[9], 0x5555FFu);
  EXPECT_EQ(image->palette[15], 0xFFFFFFu);
  // Must stop the test on a mismatch: std::equal below takes no end for its second range and would
  // read past it.
  ASSERT_EQ(image->indices.size(), canvas.pixels().size());
  EXPECT_TRUE(std::equal(image->indices.begin(), image->indices.end(), canvas.pixels().begin()));
}

TEST_F(CanvasPng, FileStartsWithThePngSignature) {
  GraphicsCanvas canvas;
  const auto path = dir_ / "blank.png";
  ASSERT_TRUE(writeCanvasPng(canvas, path));
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_LT(std::filesystem::file_size(path), 4000u);  // a blank screen compresses to almost nothing
}

TEST_F(CanvasPng, UnwritablePathFailsAndLeavesNothing) {
  GraphicsCanvas canvas;
  EXPECT_FALSE(writeCanvasPng(canvas, dir_ / "no-such-dir" / "x.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-dir"));
}

TEST_F(CanvasPng, ReaderRefusesMissingAndNonPngFiles) {
  EXPECT_FALSE(readPngIndices(dir_ / "missing.png").has_value());
  const auto text = dir_ / "text.png";
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before it is read.
  std::ofstream(text) << "not an image";
  EXPECT_FALSE(readPngIndices(text).has_value());
}

}  // namespace
}  // namespace zo::platform
