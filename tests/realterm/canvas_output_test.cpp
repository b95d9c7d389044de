// The canvas output of the terminal backend, without a terminal: the symbol frames replayed on
// a small cell model (first picture + the bytes for the next = the next picture drawn whole),
// the sixel picture's scale, clearing and scrolling guard for each text area, and the reading
// of the terminal's sixel geometry answer.

#include "term/canvas_output.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "probe_chart.h"
#include "zo/platform/kitty_encoder.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform::term {
namespace {

// Cells of a terminal that knows cursor placement, SGR colours and UTF-8 text: enough to
// replay what the symbol output sends.
class CellModel {
 public:
  // Splits the bytes into control sequences, which go to `csi`, and characters, which fill one
  // cell and move the column on by one. The model doesn't wrap at the right edge or measure wide
  // characters, so each run of text has to be placed by its own cursor sequence to land in the
  // right row.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        // A sequence cut off at the end of the input gets the final byte '\0', which `csi`
        // ignores. Parameters are handed over without the introducer and the final byte, "2;5" for
        // "\x1b[2;5H".
        csi(bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : '\0');
        i = end + 1;
        continue;
      }
      // The lead byte alone decides how many bytes make up the glyph: a braille character starts
      // with 0xE2 and takes three. Without this a single character would spread over several cells
      // and shift the rest of its row.
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      cells_[{row_, column_}] = {fg_, bg_, std::string(bytes.substr(i, length))};
      ++column_;
      i += length;
    }
  }
  // Compared member by member, so two cells are equal when colours and glyph bytes all match. The
  // map comparison in the frame test rests on this.
  struct Cell {
    std::string fg, bg, glyph;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

 private:
  // Handles cursor placement ('H') and colours ('m'); other final bytes change nothing, so a
  // screen clear leaves the noted cells as they are.
  void csi(std::string_view params, char final) {
    std::vector<std::string> p;
    std::string item;
    for (char c : params) {
      if (c == ';') {
        p.push_back(item);
        item.clear();
      } else {
        item += c;
      }
    }
    // The last item has no ';' after it and is added here. The list therefore has at least one
    // entry, and "\x1b[m" arrives as one empty item, which the colour branch reads as 0, a reset.
    p.push_back(item);
    if (final == 'H') {
      // Rows and columns stay one-based, as the terminal counts them. A placement must name its
      // row, since std::stoi throws on an empty item; the column may be left out and is then 1.
      row_ = std::stoi(p[0]);
      column_ = p.size() > 1 ? std::stoi(p[1]) : 1;
    } else if (final == 'm') {
      for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = p[i].empty() ? 0 : std::stoi(p[i]);
        if (n == 0) {
          fg_ = bg_ = "default";
        } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == "2") {
          (n == 38 ? fg_ : bg_) = p[i + 2] + "," + p[i + 3] + "," + p[i + 4];
          // Steps over the mode and the three components: "38;2;255;0;0" notes the foreground
          // "255,0,0". Read as codes of their own, the zeros would reset both colours.
          i += 4;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
          // The 16 colour codes are kept as their SGR text, such as "31" or "97", the same form
          // `shownColor` builds for the comparison.
          fg_ = p[i];
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
          bg_ = p[i];
        }
      }
    }
  }

  // Keyed by one-based row and column. A cell exists once something was written to it, so the
  // map's size tells how much of the screen a picture covered.
  std::map<std::pair<int, int>, Cell> cells_;
  int row_ = 1, column_ = 1;
  std::string fg_ = "default", bg_ = "default";
};

// `change` turns the first picture into the second. It is a plain function pointer, which the
// lambdas in the case list convert to because they capture nothing.
struct SymbolCase {
  const char* name;
  ColorMode colors;
  void (*change)(GraphicsCanvas&);
};

class SymbolFrames : public ::testing::TestWithParam<SymbolCase> {};

// One output object shows both pictures, so its second answer is a difference against what it sent
// before. Replaying both answers in order on one model must end in the same cells as the second
// picture sent by an output with no history.
TEST_P(SymbolFrames, TheNextFrameOverTheLastEqualsTheNextDrawnWholeAndSendsOnlyChangedCells) {
  GraphicsCanvas before;
  realterm::drawProbeChart(before, realterm::kFirstMarker);
  // Copied before the change, so the two canvases differ by what `change` draws and by nothing
  // else.
  GraphicsCanvas after = before;
  GetParam().change(after);
  FrameRenderer text(GetParam().colors);

  auto output = makeCanvasOutput(GraphicsProtocol::Symbols, GetParam().colors);
  CellModel replayed;
  const std::string first = output->show(before, text);
  replayed.feed(first);
  const std::string next = output->show(after, text);
  replayed.feed(next);

  // A new output has no earlier frame to compare with and so sends the whole picture; this is both
  // the reference for the cells and the measure for the size of the difference.
  auto fresh = makeCanvasOutput(GraphicsProtocol::Symbols, GetParam().colors);
  CellModel whole;
  const std::string wholeBytes = fresh->show(after, text);
  whole.feed(wholeBytes);
  EXPECT_EQ(whole.cells().size(), 80u * 25u);
  EXPECT_TRUE(replayed.cells() == whole.cells());
  // The difference must stay below a fifth of the bytes of the whole picture.
  EXPECT_LT(next.size() * 5, wholeBytes.size()) << "a small change re-sent most of the picture";
  EXPECT_EQ(output->show(after, text), "") << "nothing changed, nothing is sent";
}

// The case names become part of the test names, where GoogleTest accepts letters and digits and
// wants each name once in the suite. The marker move runs in both colour modes because their
// sequences differ.
INSTANTIATE_TEST_SUITE_P(
    Changes, SymbolFrames,
    ::testing::Values(
        SymbolCase{"MarkerOneBarLeft", ColorMode::TrueColor,
                   [](GraphicsCanvas& c) { realterm::drawProbeChart(c, realterm::kFirstMarker - 3); }},
        SymbolCase{"MarkerOneBarLeft16Colours", ColorMode::Ansi16,
                   [](GraphicsCanvas& c) { realterm::drawProbeChart(c, realterm::kFirstMarker - 3); }},
        SymbolCase{"ReadoutText", ColorMode::TrueColor,
                   [](GraphicsCanvas& c) { c.text(25, 40, "+1.25%", 10); }},
        SymbolCase{"OnePoint", ColorMode::TrueColor, [](GraphicsCanvas& c) { c.point(320, 200, 12); }}),
    [](const ::testing::TestParamInfo<SymbolCase>& item) { return std::string(item.param.name); });

// What the terminal shows for an encoder cell's colour, as the cell model notes it.
std::string shownColor(std::uint32_t color, ColorMode mode, bool foreground) {
  // True colours are packed as 0xRRGGBB: 0xFF8000 becomes "255,128,0", the text `CellModel` keeps
  // for "38;2;255;128;0".
  if (mode == ColorMode::TrueColor) {
    return std::to_string(color >> 16) + "," + std::to_string((color >> 8) & 0xFF) + "," +
           std::to_string(color & 0xFF);
  }
  // Colours 0 to 7 use the codes from 30 or 40, and 8 to 15 the bright ones 60 higher. Colour 9 is
  // 30 + 60 + 1 = 91 as a foreground and 101 as a background.
  const std::uint32_t base = (foreground ? 30u : 40u) + (color >= 8 ? 60u : 0u);
  return std::to_string(base + (color & 7));
}

class SymbolCells : public ::testing::TestWithParam<ColorMode> {};

// Runs the encoder directly on the same canvas and holds its cells against those replayed from the
// output's bytes, so a slip in placement, colour sequences or glyph bytes shows up at its row and
// column.
TEST_P(SymbolCells, EveryCellShowsTheEncodersCharacterInItsColours) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  canvas.text(25, 40, "+1.25%", 10);
  // A control byte and a byte above ASCII. Passed on raw, 0xDB would read as the lead of a
  // two-byte character in `CellModel` and swallow the byte after it.
  canvas.text(2, 70, "\x01\xdb", 12);
  FrameRenderer text(GetParam());
  CellModel shown;
  shown.feed(makeCanvasOutput(GraphicsProtocol::Symbols, GetParam())->show(canvas, text));
  const SymbolColors colors =
      GetParam() == ColorMode::TrueColor ? SymbolColors::TrueColor : SymbolColors::Ansi16;
  const auto rows = encodeSymbols(canvas, {.colors = colors});
  ASSERT_EQ(rows.size(), 25u);
  std::size_t compared = 0;
  for (int r = 0; r < 25; ++r) {
    ASSERT_EQ(rows[static_cast<std::size_t>(r)].size(), 80u);
    for (int c = 0; c < 80; ++c) {
      const SymbolCell& cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The encoder's rows and columns count from 0, the model's from 1.
      const auto at = shown.cells().find({r + 1, c + 1});
      ASSERT_NE(at, shown.cells().end()) << "row " << r + 1 << " column " << c + 1;
      const CellModel::Cell expected{shownColor(cell.foreground, GetParam(), true),
                                     shownColor(cell.background, GetParam(), false), cell.glyph};
      EXPECT_EQ(at->second, expected) << "row " << r + 1 << " column " << c + 1;
      ++compared;
    }
  }
  // The loop finds missing cells; equal counts also rule out extra ones written outside the 80 x
  // 25 area.
  EXPECT_EQ(compared, shown.cells().size());
}

INSTANTIATE_TEST_SUITE_P(Colours, SymbolCells, ::testing::Values(ColorMode::TrueColor, ColorMode::Ansi16),
                         [](const ::testing::TestParamInfo<ColorMode>& item) {
                           return std::string(item.param == ColorMode::TrueColor ? "TrueColor" : "Ansi16");
                         });

// Both `forget` and `leave` drop the memory of the last frame. Without that, showing the unchanged
// canvas would give an empty string, as the frame test expects of a repeated call.
TEST(SymbolFramesAfterForget, TheWholePictureIsSentAgain) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(GraphicsProtocol::Symbols, ColorMode::TrueColor);
  const std::string first = output->show(canvas, text);
  output->forget();
  EXPECT_EQ(output->show(canvas, text), first);
  output->leave(text);
  EXPECT_EQ(output->show(canvas, text), first);
}

// Whether `bytes` hold a braille pattern (U+2800-U+28FF, E2 A0 80 .. E2 A3 BF in UTF-8).
bool holdsBraille(const std::string& bytes) {
  // Two bytes are enough to tell: each second byte covers 64 characters, so A0 to A3 after E2 are
  // exactly the 256 braille patterns. Writing the bound as `i + 1 < size` keeps an empty string
  // from wrapping around.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    if (a == 0xE2 && b >= 0xA0 && b <= 0xA3) return true;
  }
  return false;
}

// The same chart goes through three outputs. The first two differ in the style argument alone; the
// third asks for sixel without naming a style and has to fall back to block characters, with no
// sixel introducer in its bytes.
TEST(SymbolStyles, BrailleUnlessBlocksAreAskedForAndAPixelOutputsStandInIsBlocks) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  const TerminalGeometry geometry{80, 25, {}, {}};
  EXPECT_TRUE(holdsBraille(
      makeCanvasOutput(GraphicsProtocol::Symbols, ColorMode::TrueColor, geometry)->show(canvas, text)));
  EXPECT_FALSE(holdsBraille(
      makeCanvasOutput(GraphicsProtocol::Symbols, ColorMode::TrueColor, geometry, SymbolStyle::Blocks)
          ->show(canvas, text)));
  // Sixel in a text area of 80x25 cells of 3x7 pixels, too small even for half the canvas: the
  // stand-in.
  const std::string standIn =
      makeCanvasOutput(GraphicsProtocol::Sixel, ColorMode::TrueColor, {80, 25, {240, 175}, {}})
          ->show(canvas, text);
  EXPECT_EQ(standIn.find("\x1bP"), std::string::npos) << "no sixel in a too small area";
  EXPECT_FALSE(holdsBraille(standIn));
}

// An `expected` of {} is the layout without pixels, which stands for drawing with symbols.
struct LayoutCase {
  const char* name;
  TerminalGeometry geometry;
  GraphicsProtocol protocol;
  PictureLayout expected;
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

// The expected figures can be checked by hand. For XtermDefaultFont, 484 / 80 and 316 / 24 give
// cells of 6x13, and the 23 rows above the last hold 299 pixels. 299 * 4 / 3 is 398 across, and
// 398 * 3 / 4 is 298 down. Centred in 480 pixels the left edge would be 41, which moves back to
// the cell edge at 36.
TEST_P(Layouts, ThePictureTakesTheLargestFourByThreeAreaCentredOrSymbols) {
  EXPECT_EQ(layoutPicture(GetParam().geometry, GetParam().protocol), GetParam().expected);
}

constexpr auto kSixel = GraphicsProtocol::Sixel;
constexpr auto kKitty = GraphicsProtocol::Kitty;

INSTANTIATE_TEST_SUITE_P(
    Areas, Layouts,
    ::testing::Values(
        // Not known: unscaled at the top left.
        LayoutCase{"Unknown", {80, 25, {}, {}}, kSixel, {true, {0, 0, 640, 350}, 8, 14, true}},
        // xterm -fs 12: 10x20 cells, 480 rows of pixels above the last text row: 640x480.
        LayoutCase{
            "Cells10x20", {80, 25, {804, 504}, {800, 500}}, kSixel, {true, {80, 0, 640, 480}, 10, 20, true}},
        // xterm -fs 20 with its largest sixel image of 1000x1000: 1000x750 at a cell, clear of the last row.
        LayoutCase{"Cells17x33Limited",
                   {80, 25, {1364, 829}, {1000, 825}},
                   kSixel,
                   {true, {170, 33, 1000, 750}, 17, 33, false}},
        LayoutCase{
            "Cells17x33Kitty", {80, 25, {1364, 829}, {}}, kKitty, {true, {119, 0, 1100, 825}, 17, 33, true}},
        // Twice the canvas across is close to 4:3's 1306: whole multiples across.
        LayoutCase{"Large", {160, 50, {1600, 1000}, {}}, kSixel, {true, {160, 0, 1280, 979}, 10, 20, true}},
        LayoutCase{
            "KittyUsesTheLastRow", {80, 25, {804, 504}, {}}, kKitty, {true, {80, 0, 640, 499}, 10, 20, true}},
        // Smaller areas than the canvas: a smaller picture, its largest 4:3.
        LayoutCase{"Narrower", {80, 25, {639, 500}, {}}, kSixel, {true, {0, 40, 560, 420}, 7, 20, true}},
        LayoutCase{"Lower", {80, 25, {800, 349}, {}}, kSixel, {true, {190, 0, 416, 312}, 10, 13, true}},
        // xterm's own font, 6x13, at 80 x 24 (the kernel counts its border in): 398x298.
        LayoutCase{
            "XtermDefaultFont", {80, 24, {484, 316}, {}}, kSixel, {true, {36, 0, 398, 298}, 6, 13, true}},
        LayoutCase{"SixelLimitSmaller",
                   {80, 25, {1364, 829}, {600, 400}},
                   kSixel,
                   {true, {408, 198, 533, 399}, 17, 33, false}},
        LayoutCase{"KittySmaller", {80, 25, {484, 329}, {}}, kKitty, {true, {18, 0, 433, 324}, 6, 13, true}},
        // Less than half the canvas either way: symbols.
        LayoutCase{"TooNarrow", {80, 25, {319, 500}, {}}, kSixel, {}},
        LayoutCase{"TooLow", {80, 25, {800, 174}, {}}, kSixel, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& item) { return std::string(item.param.name); });

// The sixel image's pixels as the terminal would draw them from the top left of `bytes`' images
// over `screen` (black where nothing was drawn yet): enough to decode our own encoder's output.
class SixelScreen {
 public:
  SixelScreen(int width, int height, int cellWidth, int cellHeight)
      : width_(width),
        height_(height),
        cellWidth_(cellWidth),
        cellHeight_(cellHeight),
        pixels_(static_cast<std::size_t>(width * height), 0) {}
  // Acts on cursor placement, on mode ?80 and on sixel images, and passes over everything else. A
  // screen clear doesn't touch the pixels, so an update is judged on top of what earlier calls
  // drew.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes.compare(i, 2, "\x1b[") == 0) {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        const std::string_view params = bytes.substr(i + 2, end - i - 2);
        if (bytes[end] == 'H') {
          const std::size_t semicolon = params.find(';');
          // Kept zero-based here, unlike in `CellModel`, because `image` multiplies by the cell
          // size: "\x1b[2;11H" gives row 1 and column 10. A placement without a semicolon means
          // the top left.
          row_ = semicolon == std::string_view::npos
                     ? 0
                     : std::atoi(std::string(params.substr(0, semicolon)).c_str()) - 1;
          column_ = semicolon == std::string_view::npos
                        ? 0
                        : std::atoi(std::string(params.substr(semicolon + 1)).c_str()) - 1;
        } else if (params == "?80") {
          sdm_ = bytes[end] == 'h';
        }
        // Stops on the final byte; the loop's own step then moves past it. The image branch does
        // the same with the backslash that ends the string.
        i = end;
      } else if (bytes.compare(i, 2, "\x1bP") == 0) {
        const std::size_t end = bytes.find("\x1b\\", i);
        image(bytes.substr(i + 2, end - i - 2));
        i = end + 1;
      }
    }
  }
  // Doesn't check its range: x and y must lie inside the width and height given to the
  // constructor.
  int at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  int images() const { return images_; }

 private:
  void image(std::string_view body) {
    ++images_;
    // With mode ?80 set the image starts at the top left of the screen whatever the cursor says.
    // Otherwise it starts at the cursor's cell: row 1, column 10 with cells of 10x20 is pixel
    // (100, 20).
    int x0 = sdm_ ? 0 : column_ * cellWidth_, y0 = sdm_ ? 0 : row_ * cellHeight_;
    std::size_t i = body.find('q') + 1;
    // The raster attributes after the quote are skipped, since the size they give isn't needed to
    // place the pixels.
    if (body[i] == '"') {
      while (i < body.size() &&
             (body[i] == '"' || body[i] == ';' || std::isdigit(static_cast<unsigned char>(body[i]))))
        ++i;
    }
    int x = 0, band = 0, color = 0;
    while (i < body.size()) {
      const char c = body[i];
      if (c == '#') {
        std::size_t end = i + 1;
        while (end < body.size() && (std::isdigit(static_cast<unsigned char>(body[end])) || body[end] == ';'))
          ++end;
        const std::string spec(body.substr(i + 1, end - i - 1));
        // std::atoi stops at the first ';', so "#5" and "#5;2;0;0;0" both select 5, and the
        // definition's colour values are dropped. The pixels hold register numbers, so the
        // comparison with the canvas works as long as the encoder numbers its registers by canvas
        // colour.
        color = std::atoi(spec.c_str());
        i = end;
      } else if (c == '$') {
        // Back to the left edge within the same band of six rows, which lets the next colour fill
        // in the pixels the last one left out.
        x = 0;
        ++i;
      } else if (c == '-') {
        x = 0;
        ++band;
        ++i;
      } else if (c == '!') {
        // A repeat: "!12~" draws the sixel '~' in 12 columns and moves x on by 12.
        std::size_t end = i + 1;
        while (std::isdigit(static_cast<unsigned char>(body[end]))) ++end;
        const int count = std::atoi(std::string(body.substr(i + 1, end - i - 1)).c_str());
        put(x0, y0, x, band, color, body[end], count);
        x += count;
        i = end + 1;
      } else {
        put(x0, y0, x, band, color, c, 1);
        ++x;
        ++i;
      }
    }
  }
  // A sixel is six pixels, one above the other, with the lowest bit at the top: '@' is 1 and sets
  // the top pixel, '~' is 63 and sets all six. Clear bits leave the pixel as it was, so colours
  // can share a band and an update keeps what it doesn't cover. Pixels past the right or bottom
  // edge are dropped.
  void put(int x0, int y0, int x, int band, int color, char sixel, int count) {
    const int bits = sixel - '?';
    for (int n = 0; n < count; ++n) {
      for (int bit = 0; bit < 6; ++bit) {
        if ((bits & (1 << bit)) == 0) continue;
        const int px = x0 + x + n, py = y0 + band * 6 + bit;
        if (px < width_ && py < height_) pixels_[static_cast<std::size_t>(py * width_ + px)] = color;
      }
    }
  }
  int width_, height_, cellWidth_, cellHeight_;
  std::vector<int> pixels_;
  int row_ = 0, column_ = 0;
  bool sdm_ = false;
  int images_ = 0;
};

struct SixelCase {
  const char* name;
  TerminalGeometry geometry;
};

class SixelPictures : public ::testing::TestWithParam<SixelCase> {};

// Replays the first picture and then the marker move on one `SixelScreen`, comparing it with the
// scaled canvas after each. A part that changed but wasn't sent would still show its old colour
// there.
TEST_P(SixelPictures, TheScreenShowsTheCanvasScaledAndAMarkerMoveSendsOnlyThePartsThatChanged) {
  const TerminalGeometry& geometry = GetParam().geometry;
  const PictureLayout layout = layoutPicture(geometry, kSixel);
  ASSERT_TRUE(layout.pixels);
  // Counted in whole cells, which can be less than the reported area: 484x316 at 80 x 24 cells of
  // 6x13 comes to 480x312.
  const int width = layout.cellWidth * geometry.columns, height = layout.cellHeight * geometry.rows;
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(kSixel, ColorMode::TrueColor, geometry);
  SixelScreen screen(width, height, layout.cellWidth, layout.cellHeight);
  const std::string first = output->show(canvas, text);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos) << "the first picture clears the text screen";
  screen.feed(first);
  // Samples every third pixel both ways over the whole text area, margins included. The ASSERT
  // needs a function returning void and leaves this lambda only, so the test itself goes on after
  // a mismatch.
  const auto expectCanvas = [&](const std::string& what) {
    for (int y = 0; y < height; y += 3) {
      for (int x = 0; x < width; x += 3)
        ASSERT_EQ(screen.at(x, y), layout.place.colorAt(canvas, x, y)) << what << " at " << x << "," << y;
    }
  };
  expectCanvas("first picture");
  realterm::drawProbeChart(canvas, realterm::kFirstMarker - realterm::kMarkerStep);
  const std::string moved = output->show(canvas, text);
  EXPECT_EQ(moved.find("\x1b[2J"), std::string::npos) << "the next picture replaces the last in place";
  EXPECT_LT(moved.size() * 4, first.size()) << "a marker move sent more than a quarter of a picture";
  screen.feed(moved);
  expectCanvas("after the move");
  EXPECT_EQ(output->show(canvas, text), "") << "nothing changed, nothing sent";
  // The colours are reset before the clear, so that the emptied screen doesn't take on the last
  // background colour.
  EXPECT_EQ(output->leave(text), "\x1b[0m\x1b[2J");
}

INSTANTIATE_TEST_SUITE_P(Areas, SixelPictures,
                         ::testing::Values(SixelCase{"Cells10x20", {80, 25, {800, 500}, {800, 500}}},
                                           SixelCase{"Cells17x33Limited", {80, 25, {1364, 829}, {1000, 825}}},
                                           SixelCase{"Large", {160, 50, {1600, 1000}, {}}},
                                           // Smaller than the canvas: xterm's own font at 80 x 24.
                                           SixelCase{"XtermDefaultFont", {80, 24, {484, 316}, {}}}),
                         [](const ::testing::TestParamInfo<SixelCase>& item) {
                           return std::string(item.param.name);
                         });

// The output object lives on through both changes of size, so each switch between pixels and
// symbols must send a whole picture, not a difference against the other kind.
TEST(SixelOutput, ATextAreaTooSmallShowsSymbolsAndPixelsComeBackWhenItGrows) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(kSixel, ColorMode::TrueColor, {80, 25, {800, 500}, {}});
  EXPECT_NE(output->show(canvas, text).find("\x1bP"), std::string::npos);
  output->setGeometry({80, 25, {240, 175}, {}});
  const std::string small = output->show(canvas, text);
  EXPECT_EQ(small.find("\x1bP"), std::string::npos);
  CellModel cells;
  // Starts behind the four bytes of the clear: `CellModel` doesn't erase, so whatever was written
  // before it would stay among the cells. A full 2000 cells then shows that nothing was left to
  // the earlier picture.
  cells.feed(small.substr(small.find("\x1b[2J") + 4));
  EXPECT_EQ(cells.cells().size(), 80u * 25u);
  output->setGeometry({80, 25, {800, 500}, {}});
  const std::string back = output->show(canvas, text);
  // Searching backwards from position 0 can match there only, so this asks whether the string
  // starts with the sequence. The black background has to come before the clear for the margins to
  // turn black on terminals that erase in the current colour.
  EXPECT_EQ(back.rfind("\x1b[0;48;2;0;0;0m\x1b[2J", 0), 0u);
  EXPECT_NE(back.find("\x1bP"), std::string::npos);
}

// The first picture is image 201. The move must arrive as a second image, 202, without mentioning
// 201, which stays on screen beneath it; leaving then has to name both, because the terminal keeps
// images apart from its text.
TEST(KittyOutput, AMarkerMoveIsAnOverlayOfTheChangeAndLeavingDeletesEveryImage) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(kKitty, ColorMode::TrueColor, {80, 25, {800, 500}, {}});
  const std::string first = output->show(canvas, text);
  // In the kitty protocol this asks to transmit and show at once (a=T) 24-bit RGB data (f=24)
  // packed with zlib (o=z), 640x499 pixels in size. That is the size the layout test expects for
  // cells of 10x20.
  EXPECT_NE(first.find("a=T,f=24,o=z,s=640,v=499,i=201,p=1"), std::string::npos) << first.substr(0, 200);
  realterm::drawProbeChart(canvas, realterm::kFirstMarker - realterm::kMarkerStep);
  const std::string moved = output->show(canvas, text);
  EXPECT_NE(moved.find("i=202,p=1"), std::string::npos);
  EXPECT_EQ(moved.find("i=201"), std::string::npos);
  EXPECT_LT(moved.size() * 4, first.size());
  const std::string leave = output->leave(text);
  EXPECT_NE(leave.find(kittyDeleteImage(201)), std::string::npos);
  EXPECT_NE(leave.find(kittyDeleteImage(202)), std::string::npos);
}

// An `expected` of {} means that no size could be read.
struct GeometryCase {
  const char* reply;
  PixelArea expected;
};

class SixelGeometry : public ::testing::TestWithParam<GeometryCase> {};

// A usable answer is "[?2;0;width;heightS", with or without the escape byte in front: item 2 is
// the sixel geometry and the 0 after it reports success.
TEST_P(SixelGeometry, ReadsTheAnswerOrNothing) {
  EXPECT_EQ(sixelGeometryOf(GetParam().reply), GetParam().expected);
}

// Each of the empty results breaks one part of that form: another item, a status other than 0, a
// size of zero, a missing height, a missing final 'S', or no text at all.
INSTANTIATE_TEST_SUITE_P(Replies, SixelGeometry,
                         ::testing::Values(GeometryCase{"\x1b[?2;0;800;500S", {800, 500}},
                                           GeometryCase{"[?2;0;480;325S",
                                                        {480, 325}},        // as the parser hands it on
                                           GeometryCase{"[?1;0;256S", {}},  // colour registers
                                           GeometryCase{"[?2;3;0S", {}},    // a refusal
                                           GeometryCase{"[?2;0;0;0S", {}}, GeometryCase{"[?2;0;800S", {}},
                                           GeometryCase{"[?2;0;800;500", {}}, GeometryCase{"", {}}));

}  // namespace
}  // namespace zo::platform::term
