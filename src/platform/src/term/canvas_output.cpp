#include "term/canvas_output.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "term/palette.h"
#include "zo/platform/kitty_encoder.h"
#include "zo/platform/sixel_encoder.h"

namespace zo::platform::term {
namespace {

std::string home() { return "\x1b[1;1H"; }
std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The SGR parameters that draw a cell in its colours, from a reset, e.g. "0;38;2;255;255;85;48;2;0;0;0",
// "0;93;40" or "0;38;5;227;48;5;16". Cells in the terminal's 16 colours are drawn in the
// nearest of the 256-colour palette's where the text is too.
std::string sgrOf(const SymbolCell& cell, SymbolColors colors, ColorMode mode) {
  if (colors == SymbolColors::TrueColor) {
    const auto rgb = [](std::uint32_t color) {
      return std::to_string((color >> 16) & 0xFF) + ";" + std::to_string((color >> 8) & 0xFF) + ";" +
             std::to_string(color & 0xFF);
    };
    return "0;38;2;" + rgb(cell.foreground) + ";48;2;" + rgb(cell.background);
  }
  if (mode == ColorMode::Indexed256) {
    const auto pc = [](std::uint32_t color) { return pcColorOfAnsi(static_cast<int>(color & 15)); };
    return "0;" + sgrForeground(pc(cell.foreground), mode) + ";" + sgrBackground(pc(cell.background), mode);
  }
  const auto indexed = [](std::uint32_t color, unsigned normal, unsigned bright) {
    return std::to_string(color < 8 ? normal + color : bright + (color & 7));
  };
  return "0;" + indexed(cell.foreground, 30, 90) + ";" + indexed(cell.background, 40, 100);
}

bool sameColors(const SymbolCell& a, const SymbolCell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

// Symbols over the terminal's cells. Shown again over its own picture, it sends only the
// cells that changed, so a marker line moving one column costs two columns of cells.
class SymbolOutput final : public CanvasOutput {
 public:
  explicit SymbolOutput(ColorMode colors, SymbolStyle style = SymbolStyle::Braille)
      : mode_(colors),
        colors_(colors == ColorMode::TrueColor ? SymbolColors::TrueColor : SymbolColors::Ansi16),
        style_(style) {}

  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    if (!encoder_)
      encoder_ = std::make_unique<SymbolEncoder>(
          SymbolOptions{.columns = columns_, .rows = rows_, .colors = colors_, .style = style_});
    const std::vector<SymbolRow>& rows = encoder_->encode(canvas);
    std::string out;
    const SymbolCell* current = nullptr;  // whose colours were last written; none when unknown
    // What the terminal shows is kept up to date cell by cell where the grid is the same.
    const bool sameGrid = shown_ && shown_->size() == rows.size() &&
                          std::equal(rows.begin(), rows.end(), shown_->begin(),
                                     [](const SymbolRow& a, const SymbolRow& b) { return a.size() == b.size(); });
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const SymbolRow& row = rows[r];
      SymbolRow* before = shown_ && r < shown_->size() ? &(*shown_)[r] : nullptr;
      bool placed = false;
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (before != nullptr && c < before->size() && (*before)[c] == row[c]) {
          placed = false;
          continue;
        }
        if (!placed) out += moveTo(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
        placed = true;
        if (current == nullptr || !sameColors(*current, row[c])) {
          out += "\x1b[" + sgrOf(row[c], colors_, mode_) + "m";
          current = &row[c];
        }
        out += row[c].glyph;
        if (sameGrid) (*before)[c] = row[c];
      }
    }
    if (current != nullptr) out += "\x1b[0m";
    if (!sameGrid) shown_ = rows;
    text.invalidate();
    return out;
  }

  std::string leave(FrameRenderer& text) override {
    shown_.reset();
    text.invalidate();
    return {};
  }

  void forget() override { shown_.reset(); }

  // The symbols fill the whole terminal, at least 80x24.
  void setGeometry(const TerminalGeometry& geometry) override {
    const int columns = std::max(geometry.columns, kColumns), rows = std::max(geometry.rows, kRows - 1);
    if (columns == columns_ && rows == rows_) return;
    columns_ = columns;
    rows_ = rows;
    shown_.reset();
    encoder_.reset();
  }

 private:
  ColorMode mode_;
  SymbolColors colors_;
  SymbolStyle style_;
  int columns_ = kColumns;
  int rows_ = kRows;
  std::optional<std::vector<SymbolRow>> shown_;  // what the terminal shows; none when unknown
  std::unique_ptr<SymbolEncoder> encoder_;       // for the terminal's size, made at the first show
};

// Changed parts of the canvas, as rectangles of canvas pixels: per text row the runs of changed
// columns, joined down the rows where they overlap (a marker line is one tall, thin rectangle).
std::vector<PixelRect> changedParts(const std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>& before,
                                    const std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>& after) {
  constexpr int kGap = 16;  // columns apart that are still one part
  std::vector<PixelRect> parts;
  std::vector<std::size_t> open;  // parts that reach the band above
  for (int top = 0; top < kCanvasHeight; top += kCellHeight) {
    const int bottom = std::min(top + kCellHeight, kCanvasHeight);
    std::array<bool, kCanvasWidth> changed{};
    bool any = false;
    for (int y = top; y < bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y * kCanvasWidth);
      if (std::memcmp(&before[row], &after[row], kCanvasWidth) == 0) continue;
      // Eight pixels at a time; only where they differ, one by one.
      static_assert(kCanvasWidth % 8 == 0);
      for (std::size_t x = 0; x < kCanvasWidth; x += 8) {
        std::uint64_t was, now;
        std::memcpy(&was, &before[row + x], sizeof was);
        std::memcpy(&now, &after[row + x], sizeof now);
        if (was == now) continue;
        for (std::size_t k = x; k < x + 8; ++k) {
          if (before[row + k] != after[row + k]) changed[k] = true;
        }
        any = true;
      }
    }
    std::vector<std::size_t> stillOpen;
    if (any) {
      int x = 0;
      while (x < kCanvasWidth) {
        if (!changed[static_cast<std::size_t>(x)]) {
          ++x;
          continue;
        }
        int end = x + 1, gap = 0;
        for (int at = x + 1; at < kCanvasWidth && gap <= kGap; ++at) {
          if (changed[static_cast<std::size_t>(at)]) {
            end = at + 1;
            gap = 0;
          } else {
            ++gap;
          }
        }
        bool joined = false;
        for (std::size_t index : open) {
          PixelRect& part = parts[index];
          if (part.x0 <= end + kGap && x <= part.x1 + kGap) {
            part.x0 = std::min(part.x0, x);
            part.x1 = std::max(part.x1, end);
            part.y1 = bottom;
            stillOpen.push_back(index);
            joined = true;
            break;
          }
        }
        if (!joined) {
          parts.push_back({x, top, end, bottom});
          stillOpen.push_back(parts.size() - 1);
        }
        x = end;
      }
    }
    open = std::move(stillOpen);
  }
  return parts;
}

long areaOf(const PixelRect& rect) { return static_cast<long>(rect.width()) * rect.height(); }

PixelRect toCells(const PixelRect& rect, const PictureLayout& layout) {
  const auto down = [](int value, int unit) { return value / unit * unit; };
  const auto up = [](int value, int unit) { return (value + unit - 1) / unit * unit; };
  return {down(rect.x0, layout.cellWidth), down(rect.y0, layout.cellHeight), up(rect.x1, layout.cellWidth),
          up(rect.y1, layout.cellHeight)};
}

// Pixels, sixel or kitty: the picture laid out in the text area; over its own last picture only the
// changed parts; block symbols where the area is too small (a terminal with pixels is often an
// xterm, whose default font has no braille).
class PixelOutput final : public CanvasOutput {
 public:
  PixelOutput(GraphicsProtocol protocol, ColorMode colors, const TerminalGeometry& geometry)
      : protocol_(protocol),
        colors_(colors),
        fallback_(colors, SymbolStyle::Blocks),
        layout_(layoutPicture(geometry, protocol)) {
    fallback_.setGeometry(geometry);
  }

  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    text.invalidate();
    if (!layout_.pixels) {
      std::string out = usingSymbols_ ? std::string() : clearInBlack();
      if (!usingSymbols_) fallback_.forget();
      usingSymbols_ = true;
      shown_.reset();
      return out + fallback_.show(canvas, text);
    }
    std::string out;
    if (usingSymbols_ || !shown_) {
      out = clearInBlack() + whole(canvas);
    } else {
      const std::vector<PixelRect> parts = changedParts(*shown_, canvas.pixels());
      long changed = 0;
      for (const PixelRect& part : parts) changed += areaOf(part);
      // Kitty's pieces are images over the picture, each of its own: once they run out, the
      // whole picture again (which takes them away) keeps the terminal showing every change.
      const bool overlaysRunOut = protocol_ == GraphicsProtocol::Kitty &&
                                  nextOverlay_ + parts.size() > kBaseImage + kMostOverlays + 1;
      if (changed * 4 > static_cast<long>(kCanvasWidth) * kCanvasHeight || overlaysRunOut) {
        out = whole(canvas);
      } else {
        // Every sixel piece defines the palette of the whole canvas.
        const SixelColors colors = protocol_ == GraphicsProtocol::Sixel ? sixelColors(canvas) : SixelColors{};
        for (const PixelRect& part : parts) out += piece(canvas, part, colors);
        if (!out.empty()) out += home();
      }
    }
    usingSymbols_ = false;
    shown_ = canvas.pixels();
    return out;
  }

  std::string leave(FrameRenderer& text) override {
    fallback_.leave(text);
    text.invalidate();
    const bool hadPicture = shown_.has_value() || usingSymbols_;
    usingSymbols_ = false;
    shown_.reset();
    if (protocol_ == GraphicsProtocol::Kitty) {
      std::string out = kittyDeleteImage(kBaseImage);
      for (std::uint32_t id = kBaseImage + 1; id < nextOverlay_; ++id) out += kittyDeleteImage(id);
      nextOverlay_ = kBaseImage + 1;
      return out;
    }
    (void)hadPicture;
    return "\x1b[0m\x1b[2J";  // pixels are not cells: only a clear takes them away everywhere
  }

  void forget() override {
    fallback_.forget();
    usingSymbols_ = false;
    shown_.reset();
  }

  void setGeometry(const TerminalGeometry& geometry) override {
    fallback_.setGeometry(geometry);
    const PictureLayout layout = layoutPicture(geometry, protocol_);
    if (layout == layout_) return;
    layout_ = layout;
    shown_.reset();
  }

 private:
  static constexpr std::uint32_t kBaseImage = 201;
  static constexpr std::uint32_t kMostOverlays = 48;

  // The graphics screen is black where the picture does not reach; the terminal's own background
  // may be another colour. Terminals erase in the current background.
  std::string clearInBlack() const { return "\x1b[0;" + sgrBackground(0, colors_) + "m\x1b[2J\x1b[0m"; }

  std::string whole(const GraphicsCanvas& canvas) {
    const PicturePlace& place = layout_.place;
    if (protocol_ == GraphicsProtocol::Kitty) {
      std::string out;
      for (std::uint32_t id = kBaseImage + 1; id < nextOverlay_; ++id) out += kittyDeleteImage(id);
      nextOverlay_ = kBaseImage + 1;
      return out + cellOf(place.left, place.top) +
             encodeKittyArea(canvas, place, place.rect(), {.imageId = kBaseImage}) + home();
    }
    if (layout_.fromTopLeft) {
      // Sixel display mode (DECSDM): the image starts at the top left and never scrolls the screen.
      const PixelRect image{0, 0, place.left + place.width, place.top + place.height};
      return home() + "\x1b[?80h" + encodeSixelArea(canvas, place, image, image) + "\x1b[?80l" + home();
    }
    // At the picture's cell; it ends above the last text row, so nothing scrolls.
    return cellOf(place.left, place.top) + encodeSixelArea(canvas, place, place.rect(), place.rect()) +
           home();
  }

  std::string piece(const GraphicsCanvas& canvas, const PixelRect& canvasPart, const SixelColors& colors) {
    const PicturePlace& place = layout_.place;
    PixelRect area = toCells(place.onTerminal(canvasPart), layout_);
    const PixelRect picture = place.rect();
    area = {std::max(area.x0, picture.x0), std::max(area.y0, picture.y0), std::min(area.x1, picture.x1),
            std::min(area.y1, picture.y1)};
    if (area.empty()) return {};
    if (protocol_ == GraphicsProtocol::Kitty) {
      if (nextOverlay_ - kBaseImage > kMostOverlays) return {};
      const std::uint32_t id = nextOverlay_++;
      return cellOf(area.x0, area.y0) +
             encodeKittyArea(canvas, place, area,
                             {.imageId = id, .layer = static_cast<int>(id - kBaseImage)});
    }
    if (layout_.fromTopLeft) {
      const PixelRect image{0, 0, area.x1, area.y1};
      return home() + "\x1b[?80h" + encodeSixelArea(canvas, place, image, area, colors) + "\x1b[?80l";
    }
    return cellOf(area.x0, area.y0) + encodeSixelArea(canvas, place, area, area, colors);
  }

  std::string cellOf(int x, int y) const {
    return moveTo(y / layout_.cellHeight + 1, x / layout_.cellWidth + 1);
  }

  GraphicsProtocol protocol_;
  ColorMode colors_;
  SymbolOutput fallback_;
  PictureLayout layout_;
  bool usingSymbols_ = false;
  // The canvas the terminal shows as pixels; none when unknown.
  std::optional<std::array<std::uint8_t, kCanvasWidth * kCanvasHeight>> shown_;
  std::uint32_t nextOverlay_ = kBaseImage + 1;
};

constexpr PixelArea kSmallestPicture{kCanvasWidth / 2, kCanvasHeight / 2};

int snapToMultiple(int size, int unit) {
  const int whole = size / unit;
  return whole >= 1 && whole * unit * 100 >= size * 95 ? whole * unit : size;
}

}  // namespace

PictureLayout layoutPicture(const TerminalGeometry& geometry, GraphicsProtocol protocol) {
  PictureLayout layout;
  layout.pixels = true;
  if (!geometry.pixels.known()) return layout;  // unscaled at the top left
  const int columns = std::max(geometry.columns, 1), rows = std::max(geometry.rows, 1);
  layout.cellWidth = std::max(geometry.pixels.width / columns, 1);
  layout.cellHeight = std::max(geometry.pixels.height / rows, 1);
  const int areaWidth = layout.cellWidth * columns, areaHeight = layout.cellHeight * rows;
  int limitWidth = areaWidth, limitHeight = areaHeight;
  if (protocol == GraphicsProtocol::Sixel) {
    if (geometry.sixelLimit.known()) {
      limitWidth = std::min(limitWidth, geometry.sixelLimit.width);
      limitHeight = std::min(limitHeight, geometry.sixelLimit.height);
    }
    // A sixel image reaching into the last text row scrolls the screen (or, in sixel display
    // mode, loses its lower part in xterm): the picture ends above it.
    limitHeight = std::min(limitHeight, (rows - 1) * layout.cellHeight);
  }
  int width = std::min(limitWidth, limitHeight * 4 / 3);
  int height = width * 3 / 4;
  if (width < kCanvasWidth && limitWidth >= kCanvasWidth && limitHeight >= kCanvasHeight) {
    // Not 4:3, but the canvas's own pixels.
    width = kCanvasWidth;
    height = std::min(limitHeight, kCanvasWidth * 3 / 4);
  }
  // A smaller area takes a smaller picture, down to half the canvas each way: below, its text
  // could not be read.
  if (width < kSmallestPicture.width || height < kSmallestPicture.height) return {};
  width = snapToMultiple(width, kCanvasWidth);
  height = snapToMultiple(height, kCanvasHeight);
  // Centred, to the nearest cell, so that an image placed at a cell starts where the picture does.
  const int left = (areaWidth - width) / 2 / layout.cellWidth * layout.cellWidth;
  const int top = (areaHeight - height) / 2 / layout.cellHeight * layout.cellHeight;
  // From the top left in sixel display mode where the image fits the terminal's largest one so;
  // else from the picture's cell.
  layout.fromTopLeft =
      protocol != GraphicsProtocol::Sixel || (left + width <= limitWidth && top + height <= limitHeight);
  layout.place = {left, top, width, height};
  return layout;
}

std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors,
                                               const TerminalGeometry& geometry, SymbolStyle symbols) {
  if (protocol == GraphicsProtocol::Symbols) {
    auto output = std::make_unique<SymbolOutput>(colors, symbols);
    output->setGeometry(geometry);
    return output;
  }
  return std::make_unique<PixelOutput>(protocol, colors, geometry);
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
