// Blocks: the block and quadrant symbols chafa chooses, for fonts without braille (xterm's
// default one). chafa scales the pixels under each cell to its own 8 x 8 and picks the symbol
// and colours that match them best, a cell at a time. The canvas is first widened, by
// repeating some of its rows and columns, to the same whole number of pixels for every cell and
// at least 8 (80 x 25 takes it as it is, 8 x 14 a cell): chafa then never blends one cell's
// pixels into another's, so each cell depends on its own pixels only and can be matched on its
// own, side by side with others in a small canvas.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/chafa_library.h"
#include "graphics/symbol_cells.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/cp437.h"

namespace zo::platform::symbols {
namespace {

// The canvas has no transparent pixels, so chafa never answers "transparent" (-1); were it to,
// the cell is drawn in black like the screen around the picture.
std::uint32_t opaqueColor(gint color) { return color < 0 ? 0 : static_cast<std::uint32_t>(color); }

// The pixels given to chafa along an axis of `cells` over the canvas's `pixels`: the same whole
// number for every cell, and at least the 8 chafa scales each cell's pixels to (it never blends
// them when it scales down by whole cells).
int pixelsForChafa(int cells, int pixels) { return cells * std::max(8, (pixels + cells - 1) / cells); }

}  // namespace

struct BlockCells::Chafa {
  int columns, rows;
  SymbolColors colors;
  // The picture chafa matches: the canvas itself, or the canvas widened (see above).
  int pictureWidth, pictureHeight;
  std::vector<int> canvasX, canvasY;  // the canvas pixel each of its columns and rows repeats
  ChafaSymbolMap* symbolMap = nullptr;
  ChafaCanvasConfig* config = nullptr;
  ChafaCanvas* whole = nullptr;
  // Canvases for parts, by size, the latest last (a marker move takes a few of the same sizes).
  struct Part {
    int columns, rows;
    ChafaCanvas* canvas;
  };
  std::vector<Part> parts;
  static constexpr std::size_t kMostParts = 8;
  std::vector<guint8> rgba;
  // Cells by their pixels (and whether they start a row: chafa gives a blank cell after the first
  // the foreground of the cell before it), as chafa matched them.
  std::unordered_map<std::string, SymbolCell> known;
  static constexpr std::size_t kMostKnown = 2048;

  Chafa(int columnCount, int rowCount, SymbolColors colorMode)
      : columns(columnCount),
        rows(rowCount),
        colors(colorMode),
        pictureWidth(pixelsForChafa(columnCount, kCanvasWidth)),
        pictureHeight(pixelsForChafa(rowCount, kCanvasHeight)) {
    for (int x = 0; x < pictureWidth; ++x) canvasX.push_back(x * kCanvasWidth / pictureWidth);
    for (int y = 0; y < pictureHeight; ++y) canvasY.push_back(y * kCanvasHeight / pictureHeight);
    // The work is a few cells a frame: threads would cost more than they save, and each keeps
    // memory of its own.
    chafa().set_n_threads(1);
    symbolMap = chafa().symbol_map_new();
    chafa().symbol_map_add_by_tags(
        symbolMap, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
    config = chafa().canvas_config_new();
    chafa().canvas_config_set_canvas_mode(config, colors == SymbolColors::TrueColor
                                                      ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                      : CHAFA_CANVAS_MODE_INDEXED_16);
    chafa().canvas_config_set_symbol_map(config, symbolMap);
    // The canvas holds only the PC's 16 colours, which the terminal's 16 are: chafa's contrast
    // and saturation stretch over the whole picture would only move them, and would make each
    // cell depend on every other.
    chafa().canvas_config_set_preprocessing_enabled(config, FALSE);
    whole = canvasOf(columns, rows);
  }
  ~Chafa() {
    for (const Part& p : parts) chafa().canvas_unref(p.canvas);
    chafa().canvas_unref(whole);
    chafa().canvas_config_unref(config);
    chafa().symbol_map_unref(symbolMap);
  }
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;

  ChafaCanvas* canvasOf(int width, int height) {
    chafa().canvas_config_set_geometry(config, width, height);
    return chafa().canvas_new(config);
  }

  ChafaCanvas* partOf(int width, int height) {
    for (auto p = parts.begin(); p != parts.end(); ++p) {
      if (p->columns == width && p->rows == height) {
        const Part found = *p;
        parts.erase(p);
        parts.push_back(found);
        return found.canvas;
      }
    }
    if (parts.size() == kMostParts) {
      chafa().canvas_unref(parts.front().canvas);
      parts.erase(parts.begin());
    }
    parts.push_back({width, height, canvasOf(width, height)});
    return parts.back().canvas;
  }

  // Cells [x0, x1) x [y0, y1) of `symbols` into the grid's cells from (column, row).
  static void readCells(ChafaCanvas* symbols, int x0, int y0, int x1, int y1, int column, int row,
                        std::vector<SymbolRow>& cells) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        SymbolCell& cell =
            cells[static_cast<std::size_t>(row + y - y0)][static_cast<std::size_t>(column + x - x0)];
        const gunichar character = chafa().canvas_get_char_at(symbols, x, y);
        cell.glyph.clear();
        // 0 would be the right half of a wide character; the symbols chosen here are all narrow.
        appendUtf8(cell.glyph, character == 0 ? U' ' : static_cast<char32_t>(character));
        gint foreground = 0;
        gint background = 0;
        // Raw colours are the palette's numbers in the indexed mode, RGB in truecolor.
        chafa().canvas_get_raw_colors_at(symbols, x, y, &foreground, &background);
        cell.foreground = opaqueColor(foreground);
        cell.background = opaqueColor(background);
      }
    }
  }
};

BlockCells::BlockCells(int columns, int rows, SymbolColors colors)
    : chafa_(std::make_unique<Chafa>(columns, rows, colors)) {}

BlockCells::~BlockCells() = default;

void BlockCells::encodeCells(const GraphicsCanvas& canvas, const std::vector<bool>& which,
                             std::vector<SymbolRow>& cells) {
  Chafa& c = *chafa_;
  const int width = c.pictureWidth / c.columns, height = c.pictureHeight / c.rows;
  // A cell's pixels of the widened picture, read from the canvas through the widening (only the
  // cells asked for, never the whole picture).
  const auto keyOf = [&](int column, int row) {
    std::string key(static_cast<std::size_t>(width * height + 1), '\0');
    std::size_t at = 0;
    for (int y = row * height; y < (row + 1) * height; ++y) {
      const std::uint8_t* source =
          &canvas.pixels()[static_cast<std::size_t>(c.canvasY[static_cast<std::size_t>(y)] * kCanvasWidth)];
      for (int x = column * width; x < (column + 1) * width; ++x)
        key[at++] = static_cast<char>(source[c.canvasX[static_cast<std::size_t>(x)]]);
    }
    key[at] = column == 0 ? '\1' : '\0';
    return key;
  };
  // The cells not known yet; those of the first column go to the first column of the mosaic.
  struct Wanted {
    int column, row;
    std::string key;
  };
  std::vector<Wanted> first, others;
  if (c.known.size() > Chafa::kMostKnown) c.known.clear();
  for (int row = 0; row < c.rows; ++row) {
    for (int column = 0; column < c.columns; ++column) {
      if (!which[static_cast<std::size_t>(row * c.columns + column)]) continue;
      std::string key = keyOf(column, row);
      if (const auto found = c.known.find(key); found != c.known.end()) {
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = found->second;
      } else {
        (column == 0 ? first : others).push_back({column, row, std::move(key)});
      }
    }
  }
  if (first.empty() && others.empty()) return;
  // A cell seen twice in this canvas is matched once.
  const auto unique = [](std::vector<Wanted>& wanted) {
    std::vector<Wanted> kept;
    std::unordered_map<std::string, bool> seen;
    for (Wanted& w : wanted) {
      if (seen.emplace(w.key, true).second) kept.push_back(w);
    }
    return kept;
  };
  const std::vector<Wanted> firstUnique = unique(first), othersUnique = unique(others);
  const int perRow = c.columns - 1;
  const int mosaicRows =
      std::max(static_cast<int>(firstUnique.size()),
               static_cast<int>((othersUnique.size() + static_cast<std::size_t>(perRow) - 1) /
                                static_cast<std::size_t>(perRow)));
  // The mosaic: black where no cell goes.
  const int mosaicWidth = c.columns * width, mosaicHeight = mosaicRows * height;
  c.rgba.assign(static_cast<std::size_t>(mosaicWidth * mosaicHeight) * 4, 0);
  for (std::size_t i = 3; i < c.rgba.size(); i += 4) c.rgba[i] = 0xFF;
  const auto place = [&](const Wanted& w, int column, int row) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t color =
            kPcPalette[static_cast<std::uint8_t>(w.key[static_cast<std::size_t>(y * width + x)]) & 0x0F];
        guint8* to =
            &c.rgba[(static_cast<std::size_t>((row * height + y) * mosaicWidth + column * width + x)) * 4];
        to[0] = static_cast<guint8>(color >> 16);
        to[1] = static_cast<guint8>(color >> 8);
        to[2] = static_cast<guint8>(color);
      }
    }
  };
  for (std::size_t i = 0; i < firstUnique.size(); ++i) place(firstUnique[i], 0, static_cast<int>(i));
  for (std::size_t i = 0; i < othersUnique.size(); ++i)
    place(othersUnique[i], 1 + static_cast<int>(i % static_cast<std::size_t>(perRow)),
          static_cast<int>(i / static_cast<std::size_t>(perRow)));
  ChafaCanvas* mosaic = mosaicRows == c.rows ? c.whole : c.partOf(c.columns, mosaicRows);
  chafa().canvas_draw_all_pixels(mosaic, CHAFA_PIXEL_RGBA8_UNASSOCIATED, c.rgba.data(), mosaicWidth,
                                 mosaicHeight, mosaicWidth * 4);
  std::vector<SymbolRow> matched(1, SymbolRow(1));
  const auto take = [&](const Wanted& w, int column, int row) {
    Chafa::readCells(mosaic, column, row, column + 1, row + 1, 0, 0, matched);
    c.known[w.key] = matched[0][0];
  };
  for (std::size_t i = 0; i < firstUnique.size(); ++i) take(firstUnique[i], 0, static_cast<int>(i));
  for (std::size_t i = 0; i < othersUnique.size(); ++i)
    take(othersUnique[i], 1 + static_cast<int>(i % static_cast<std::size_t>(perRow)),
         static_cast<int>(i / static_cast<std::size_t>(perRow)));
  for (const std::vector<Wanted>* wanted : {&first, &others}) {
    for (const Wanted& w : *wanted)
      cells[static_cast<std::size_t>(w.row)][static_cast<std::size_t>(w.column)] = c.known.at(w.key);
  }
}

}  // namespace zo::platform::symbols
