// The canvas output of the terminal backend, without a terminal: the symbol frames replayed on
// a small cell model (first picture + the bytes for the next = the next picture drawn whole),
// the sixel picture's scale, clearing and scrolling guard for each text area, and the reading
// of the terminal's sixel geometry answer.

#include "term/canvas_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "probe_chart.h"

namespace zo::platform::term {
namespace {

// Cells of a terminal that knows cursor placement, SGR colours and UTF-8 text: enough to
// replay what the symbol output sends.
class CellModel {
 public:
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        csi(bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : '\0');
        i = end + 1;
        continue;
      }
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
  struct Cell {
    std::string fg, bg, glyph;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

 private:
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
    p.push_back(item);
    if (final == 'H') {
      row_ = std::stoi(p[0]);
      column_ = p.size() > 1 ? std::stoi(p[1]) : 1;
    } else if (final == 'm') {
      for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = p[i].empty() ? 0 : std::stoi(p[i]);
        if (n == 0) {
          fg_ = bg_ = "default";
        } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == "2") {
          (n == 38 ? fg_ : bg_) = p[i + 2] + "," + p[i + 3] + "," + p[i + 4];
          i += 4;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
          fg_ = p[i];
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
          bg_ = p[i];
        }
      }
    }
  }

  std::map<std::pair<int, int>, Cell> cells_;
  int row_ = 1, column_ = 1;
  std::string fg_ = "default", bg_ = "default";
};

struct SymbolCase {
  const char* name;
  ColorMode colors;
  void (*change)(GraphicsCanvas&);
};

class SymbolFrames : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolFrames, TheNextFrameOverTheLastEqualsTheNextDrawnWholeAndSendsOnlyChangedCells) {
  GraphicsCanvas before;
  realterm::drawProbeChart(before, realterm::kFirstMarker);
  GraphicsCanvas after = before;
  GetParam().change(after);
  FrameRenderer text(GetParam().colors);

  auto output = makeCanvasOutput(GraphicsProtocol::Symbols, GetParam().colors);
  CellModel replayed;
  const std::string first = output->show(before, text);
  replayed.feed(first);
  const std::string next = output->show(after, text);
  replayed.feed(next);

  auto fresh = makeCanvasOutput(GraphicsProtocol::Symbols, GetParam().colors);
  CellModel whole;
  const std::string wholeBytes = fresh->show(after, text);
  whole.feed(wholeBytes);
  EXPECT_EQ(whole.cells().size(), 80u * 25u);
  EXPECT_TRUE(replayed.cells() == whole.cells());
  EXPECT_LT(next.size() * 5, wholeBytes.size()) << "a small change re-sent most of the picture";
  EXPECT_EQ(output->show(after, text), "") << "nothing changed, nothing is sent";
}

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
  if (mode == ColorMode::TrueColor) {
    return std::to_string(color >> 16) + "," + std::to_string((color >> 8) & 0xFF) + "," +
           std::to_string(color & 0xFF);
  }
  const std::uint32_t base = (foreground ? 30u : 40u) + (color >= 8 ? 60u : 0u);
  return std::to_string(base + (color & 7));
}

class SymbolCells : public ::testing::TestWithParam<ColorMode> {};

TEST_P(SymbolCells, EveryCellShowsTheEncodersCharacterInItsColours) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  canvas.text(25, 40, "+1.25%", 10);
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
      const auto at = shown.cells().find({r + 1, c + 1});
      ASSERT_NE(at, shown.cells().end()) << "row " << r + 1 << " column " << c + 1;
      const CellModel::Cell expected{shownColor(cell.foreground, GetParam(), true),
                                     shownColor(cell.background, GetParam(), false), cell.glyph};
      EXPECT_EQ(at->second, expected) << "row " << r + 1 << " column " << c + 1;
      ++compared;
    }
  }
  EXPECT_EQ(compared, shown.cells().size());
}

INSTANTIATE_TEST_SUITE_P(Colours, SymbolCells, ::testing::Values(ColorMode::TrueColor, ColorMode::Ansi16),
                         [](const ::testing::TestParamInfo<ColorMode>& item) {
                           return std::string(item.param == ColorMode::TrueColor ? "TrueColor" : "Ansi16");
                         });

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

struct SixelCase {
  PixelArea area;
  int expectedScale;  // 0: shown as symbols
};

class SixelArea : public ::testing::TestWithParam<SixelCase> {};

TEST_P(SixelArea, ThePictureTakesTheLargestWholeScaleThatFitsOrSymbols) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(GraphicsProtocol::Sixel, ColorMode::TrueColor, GetParam().area);
  const std::string bytes = output->show(canvas, text);
  const int scale = GetParam().expectedScale;
  if (scale == 0) {
    EXPECT_EQ(bytes.find("\x1bP"), std::string::npos);
    CellModel cells;
    cells.feed(bytes.substr(bytes.find("\x1b[2J") + 4));
    EXPECT_EQ(cells.cells().size(), 80u * 25u);
    return;
  }
  const std::string raster = "\"1;1;" + std::to_string(640 * scale) + ";" + std::to_string(350 * scale);
  EXPECT_NE(bytes.find(raster), std::string::npos) << bytes.substr(0, 80);
  EXPECT_EQ(bytes.find(encodeSixel(canvas, scale)), bytes.find("\x1bP"));
  // Cleared first in black, then the picture at the top left with scrolling off around it.
  EXPECT_EQ(bytes.rfind("\x1b[0;48;2;0;0;0m\x1b[2J\x1b[0m\x1b[1;1H\x1b[?80h\x1bP", 0), 0u)
      << bytes.substr(0, 60);
  EXPECT_NE(bytes.find("\x1b\\\x1b[?80l"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Areas, SixelArea,
                         ::testing::Values(SixelCase{{0, 0}, 1}, SixelCase{{640, 350}, 1},
                                           SixelCase{{800, 500}, 1}, SixelCase{{1280, 700}, 2},
                                           SixelCase{{1920, 1049}, 2}, SixelCase{{1920, 1050}, 3},
                                           SixelCase{{639, 500}, 0}, SixelCase{{480, 325}, 0},
                                           SixelCase{{800, 349}, 0}));

TEST(SixelOutput, ClearsOnlyBeforeTheFirstPictureAndWhenLeaving) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(GraphicsProtocol::Sixel, ColorMode::TrueColor, {800, 500});
  EXPECT_NE(output->show(canvas, text).find("\x1b[2J"), std::string::npos);
  realterm::drawProbeChart(canvas, realterm::kFirstMarker - 3);
  const std::string moved = output->show(canvas, text);
  EXPECT_EQ(moved.find("\x1b[2J"), std::string::npos) << "the next picture replaces the last in place";
  EXPECT_EQ(moved, "\x1b[1;1H\x1b[?80h" + encodeSixel(canvas) + "\x1b[?80l\x1b[1;1H");
  EXPECT_EQ(output->leave(text), "\x1b[0m\x1b[2J");
  EXPECT_NE(output->show(canvas, text).find("\x1b[2J"), std::string::npos);
  // A terminal made too small shows symbols; large enough again, pixels over a cleared screen.
  output->setPixelArea({400, 300});
  EXPECT_EQ(output->show(canvas, text).find("\x1bP"), std::string::npos);
  output->setPixelArea({800, 500});
  const std::string back = output->show(canvas, text);
  EXPECT_EQ(back.rfind("\x1b[0;48;2;0;0;0m\x1b[2J", 0), 0u);
  EXPECT_NE(back.find("\x1bP"), std::string::npos);
}

TEST(KittyOutput, LeavingDeletesTheImage) {
  GraphicsCanvas canvas;
  realterm::drawProbeChart(canvas, realterm::kFirstMarker);
  FrameRenderer text(ColorMode::TrueColor);
  auto output = makeCanvasOutput(GraphicsProtocol::Kitty, ColorMode::TrueColor);
  EXPECT_EQ(output->show(canvas, text), "\x1b[1;1H" + encodeKitty(canvas));
  EXPECT_EQ(output->leave(text), kittyDeleteImage());
}

struct GeometryCase {
  const char* reply;
  PixelArea expected;
};

class SixelGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(SixelGeometry, ReadsTheAnswerOrNothing) {
  EXPECT_EQ(sixelGeometryOf(GetParam().reply), GetParam().expected);
}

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
