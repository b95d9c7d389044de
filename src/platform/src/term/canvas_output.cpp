#include "term/canvas_output.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "term/palette.h"

namespace zo::platform::term {
namespace {

std::string home() { return "\x1b[1;1H"; }
std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The SGR parameters that draw a cell in its colours, from a reset, e.g. "0;38;2;255;255;85;48;2;0;0;0"
// or "0;93;40".
std::string sgrOf(const SymbolCell& cell, SymbolColors colors) {
  if (colors == SymbolColors::TrueColor) {
    const auto rgb = [](std::uint32_t color) {
      return std::to_string((color >> 16) & 0xFF) + ";" + std::to_string((color >> 8) & 0xFF) + ";" +
             std::to_string(color & 0xFF);
    };
    return "0;38;2;" + rgb(cell.foreground) + ";48;2;" + rgb(cell.background);
  }
  const auto indexed = [](std::uint32_t color, unsigned normal, unsigned bright) {
    return std::to_string(color < 8 ? normal + color : bright + (color & 7));
  };
  return "0;" + indexed(cell.foreground, 30, 90) + ";" + indexed(cell.background, 40, 100);
}

bool sameColors(const SymbolCell& a, const SymbolCell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

// Block symbols over the 80x25 cells. Shown again over its own picture, it sends only the
// cells that changed, so a marker line moving one column costs two columns of cells.
class SymbolOutput final : public CanvasOutput {
 public:
  explicit SymbolOutput(ColorMode colors)
      : colors_(colors == ColorMode::TrueColor ? SymbolColors::TrueColor : SymbolColors::Ansi16) {}

  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    std::vector<SymbolRow> rows = encodeSymbols(canvas, {.colors = colors_});
    std::string out;
    const SymbolCell* current = nullptr;  // whose colours were last written; none when unknown
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const SymbolRow& row = rows[r];
      const SymbolRow* before = shown_ && r < shown_->size() ? &(*shown_)[r] : nullptr;
      bool placed = false;
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (before != nullptr && c < before->size() && (*before)[c] == row[c]) {
          placed = false;
          continue;
        }
        if (!placed) out += moveTo(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
        placed = true;
        if (current == nullptr || !sameColors(*current, row[c])) {
          out += "\x1b[" + sgrOf(row[c], colors_) + "m";
          current = &row[c];
        }
        out += row[c].glyph;
      }
    }
    if (current != nullptr) out += "\x1b[0m";
    shown_ = std::move(rows);
    text.invalidate();
    return out;
  }

  std::string leave(FrameRenderer& text) override {
    shown_.reset();
    text.invalidate();
    return {};
  }

  void forget() override { shown_.reset(); }

 private:
  SymbolColors colors_;
  std::optional<std::vector<SymbolRow>> shown_;  // what the terminal shows; none when unknown
};

// Sixel pixels at the top left. Sixel display mode (DECSDM) is set around the image so that a
// picture reaching the last text row never scrolls the screen. Cells larger than 8x14 leave
// part of the screen outside the picture: the first picture clears the screen, so no text is
// left beside it; later ones replace it in place.
class SixelOutput final : public CanvasOutput {
 public:
  SixelOutput(ColorMode colors, PixelArea area) : colors_(colors), fallback_(colors), area_(area) {}

  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    text.invalidate();
    const int scale = area_.known() ? std::min(area_.width / kCanvasWidth, area_.height / kCanvasHeight) : 1;
    if (scale < 1) {
      std::string out = usingSymbols_ ? std::string() : clearInBlack();
      if (!usingSymbols_) fallback_.forget();
      usingSymbols_ = true;
      shown_ = false;
      return out + fallback_.show(canvas, text);
    }
    std::string out = usingSymbols_ || !shown_ ? clearInBlack() : std::string();
    usingSymbols_ = false;
    shown_ = true;
    return out + home() + "\x1b[?80h" + encodeSixel(canvas, scale) + "\x1b[?80l" + home();
  }

  std::string leave(FrameRenderer& text) override {
    fallback_.leave(text);
    usingSymbols_ = false;
    shown_ = false;
    return "\x1b[0m\x1b[2J";  // pixels are not cells: only a clear takes them away everywhere
  }

  void forget() override {
    fallback_.forget();
    usingSymbols_ = false;
    shown_ = false;
  }
  void setPixelArea(PixelArea area) override { area_ = area; }

 private:
  // The graphics screen is black where the picture does not reach (cells larger than 8x14); the
  // terminal's own background may be another colour. Terminals erase in the current background.
  std::string clearInBlack() const { return "\x1b[0;" + sgrBackground(0, colors_) + "m\x1b[2J\x1b[0m"; }

  ColorMode colors_;
  SymbolOutput fallback_;
  PixelArea area_;
  bool usingSymbols_ = false;
  bool shown_ = false;  // the terminal shows the last sixel picture
};

class KittyOutput final : public CanvasOutput {
 public:
  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    text.invalidate();
    return home() + encodeKitty(canvas);
  }
  std::string leave(FrameRenderer& text) override {
    text.invalidate();
    return kittyDeleteImage();
  }
};

}  // namespace

std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors, PixelArea area) {
  switch (protocol) {
    case GraphicsProtocol::Sixel:
      return std::make_unique<SixelOutput>(colors, area);
    case GraphicsProtocol::Kitty:
      return std::make_unique<KittyOutput>();
    case GraphicsProtocol::Symbols:
      break;
  }
  return std::make_unique<SymbolOutput>(colors);
}

PixelArea sixelGeometryOf(std::string_view reply) {
  constexpr std::string_view kPrefix = "[?2;0;";
  const std::size_t start = reply.find(kPrefix);
  if (start == std::string_view::npos) return {};
  const char* at = reply.data() + start + kPrefix.size();
  const char* end = reply.data() + reply.size();
  PixelArea area;
  auto [afterWidth, e1] = std::from_chars(at, end, area.width);
  if (e1 != std::errc() || afterWidth == end || *afterWidth != ';') return {};
  auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, area.height);
  if (e2 != std::errc() || afterHeight == end || *afterHeight != 'S') return {};
  if (!area.known()) return {};
  return area;
}

}  // namespace zo::platform::term
