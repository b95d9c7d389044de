#include "term/canvas_output.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "term/palette.h"

namespace zo::platform::term {
namespace {

std::string home() { return "\x1b[1;1H"; }
std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// One terminal cell of the symbol picture: the full SGR state it is drawn in and its character.
struct SymbolCell {
  std::string attributes;  // e.g. "0;97;40", a complete state starting from a reset
  std::string glyph;       // one UTF-8 character
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};
using SymbolRow = std::vector<SymbolCell>;

// The SGR attributes the symbol encoder uses, tracked so that every cell carries its own state.
struct SgrState {
  std::string fg, bg;
  bool bold = false;
  bool inverse = false;

  void apply(std::string_view params) {
    std::vector<std::string_view> p;
    for (std::size_t at = 0;;) {
      const std::size_t next = params.find(';', at);
      p.push_back(params.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
      if (next == std::string_view::npos) break;
      at = next + 1;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
      int n = 0;
      std::from_chars(p[i].data(), p[i].data() + p[i].size(), n);
      if (n == 38 || n == 48) {
        // 38;2;r;g;b or 38;5;n: the colour spans the following parameters.
        const std::size_t count = i + 1 < p.size() && p[i + 1] == "2" ? 4 : 2;
        std::string colour(p[i]);
        for (std::size_t k = 1; k <= count && i + k < p.size(); ++k) colour += ";" + std::string(p[i + k]);
        (n == 38 ? fg : bg) = colour;
        i += count;
      } else if (n == 0) {
        *this = SgrState{};
      } else if (n == 1) {
        bold = true;
      } else if (n == 22) {
        bold = false;
      } else if (n == 7) {
        inverse = true;
      } else if (n == 27) {
        inverse = false;
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        fg = std::string(p[i]);
      } else if (n == 39) {
        fg.clear();
      } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
        bg = std::string(p[i]);
      } else if (n == 49) {
        bg.clear();
      }
    }
  }

  std::string text() const {
    std::string out = "0";
    if (bold) out += ";1";
    if (inverse) out += ";7";
    if (!fg.empty()) out += ";" + fg;
    if (!bg.empty()) out += ";" + bg;
    return out;
  }
};

std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Splits one row of the symbol encoder's output (SGR sequences and characters) into cells.
SymbolRow splitSymbolRow(std::string_view line) {
  SymbolRow cells;
  SgrState state;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
      if (end < line.size() && line[end] == 'm') state.apply(line.substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
    cells.push_back(SymbolCell{state.text(), std::string(line.substr(i, length))});
    i += length;
  }
  return cells;
}

// Block symbols over the 80x25 cells. Shown again over its own picture, it sends only the
// cells that changed, so a marker line moving one column costs two columns of cells.
class SymbolOutput final : public CanvasOutput {
 public:
  explicit SymbolOutput(ColorMode colors) : colors_(colors) {}

  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    SymbolOptions options;
    options.colors = colors_ == ColorMode::TrueColor ? SymbolColors::kTruecolor : SymbolColors::k16;
    std::vector<SymbolRow> rows;
    for (const std::string& line : encodeSymbols(canvas, options)) rows.push_back(splitSymbolRow(line));
    std::string out;
    std::string current;  // the SGR state last written; empty when unknown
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
        if (row[c].attributes != current) {
          out += "\x1b[" + row[c].attributes + "m";
          current = row[c].attributes;
        }
        out += row[c].glyph;
      }
    }
    if (!current.empty()) out += "\x1b[0m";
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
  ColorMode colors_;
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
    case GraphicsProtocol::kSixel:
      return std::make_unique<SixelOutput>(colors, area);
    case GraphicsProtocol::kKitty:
      return std::make_unique<KittyOutput>();
    case GraphicsProtocol::kSymbols:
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
