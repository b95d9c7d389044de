#include <chafa.h>

// The canvas as terminal cells, in one of two styles. Braille: every cell holds 2 x 4 dots over
// its part of the canvas, lit wherever a line or point of the chart passes, in one PC colour per
// cell over the colour that fills the whole cell (no blend, so a one-pixel line stays a line in
// its colour); text keeps its characters. Blocks: the block and quadrant symbols chafa chooses,
// for fonts without braille (xterm's default one).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zo/platform/canvas_encoders.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/cp437.h"

namespace zo::platform {
namespace {

// The PC's colours by BIOS number as the terminal's 16 colours (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones): the two orders differ.
constexpr std::array<int, 16> kTerminalColorOfPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::vector<guint8> canvasRgba(const GraphicsCanvas& canvas) {
  std::vector<guint8> rgba;
  rgba.reserve(canvas.pixels().size() * 4);
  for (const std::uint8_t p : canvas.pixels()) {
    const std::uint32_t color = kPcPalette[p & 0x0F];
    rgba.push_back(static_cast<guint8>(color >> 16));
    rgba.push_back(static_cast<guint8>(color >> 8));
    rgba.push_back(static_cast<guint8>(color));
    rgba.push_back(0xFF);
  }
  return rgba;
}

// The canvas has no transparent pixels, so chafa never answers "transparent" (-1); were it to,
// the cell is drawn in black like the screen around the picture.
std::uint32_t opaqueColor(gint color) { return color < 0 ? 0 : static_cast<std::uint32_t>(color); }

// The cells chafa chose for the canvas's pixels.
std::vector<SymbolRow> pixelCells(const GraphicsCanvas& canvas, int columns, int rows, SymbolColors colors) {
  const std::vector<guint8> rgba = canvasRgba(canvas);
  ChafaSymbolMap* symbolMap = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbolMap,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_canvas_mode(
      config, colors == SymbolColors::TrueColor ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_16);
  chafa_canvas_config_set_symbol_map(config, symbolMap);
  ChafaCanvas* symbols = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(symbols, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), kCanvasWidth,
                               kCanvasHeight, kCanvasWidth * 4);

  std::vector<SymbolRow> cells(static_cast<std::size_t>(rows), SymbolRow(static_cast<std::size_t>(columns)));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      SymbolCell& cell = cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const gunichar character = chafa_canvas_get_char_at(symbols, x, y);
      // 0 would be the right half of a wide character; the symbols chosen here are all narrow.
      appendUtf8(cell.glyph, character == 0 ? U' ' : static_cast<char32_t>(character));
      gint foreground = 0;
      gint background = 0;
      // Raw colours are the palette's numbers in the indexed mode, RGB in truecolor.
      chafa_canvas_get_raw_colors_at(symbols, x, y, &foreground, &background);
      cell.foreground = opaqueColor(foreground);
      cell.background = opaqueColor(background);
    }
  }
  chafa_canvas_unref(symbols);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbolMap);
  return cells;
}

bool isBlankGlyph(unsigned char character) { return character == 0 || character == ' ' || character == 0xFF; }

// Shows each cell that text drew as its character, in its colour on black, where the symbol grid
// matches the canvas's text grid, unless more than a line's worth of its pixels was drawn over since
// (the chart's frame runs through the first column of its labels). A blank shows nothing of its
// own, so a blank cell with anything drawn over it is left to the symbols of its pixels.
void putTextCells(std::vector<SymbolRow>& cells, const GraphicsCanvas& canvas, SymbolColors colors) {
  for (int row = 1; row <= kCanvasTextRows; ++row) {
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      const auto text = canvas.textCell(row, column);
      if (!text || text->changedPixels > kCellHeight) continue;
      if (isBlankGlyph(text->character) && text->changedPixels > 0) continue;
      SymbolCell& cell = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      cell.glyph.clear();
      appendCp437AsUtf8(cell.glyph, text->character);
      const auto color = static_cast<std::size_t>(text->color);
      if (colors == SymbolColors::TrueColor) {
        cell.foreground = kPcPalette[color];
        cell.background = kPcPalette[0];
      } else {
        cell.foreground = static_cast<std::uint32_t>(kTerminalColorOfPc[color]);
        cell.background = static_cast<std::uint32_t>(kTerminalColorOfPc[0]);
      }
    }
  }
}

// How strongly a colour claims a cell it shares with others: the chart's marker and indicator
// lines over its bars and averages, those over the reference lines, the frame and last the grid.
constexpr std::array<int, 16> kClaim = {0, 40, 30, 60, 30, 30, 20, 4, 1, 40, 30, 30, 30, 12, 60, 20};

constexpr int kDotColumns = 2;
constexpr int kDotRows = 4;
// Braille dot bits by (row, column) within the cell (U+2800 + bits).
constexpr std::array<std::array<unsigned, kDotColumns>, kDotRows> kDotBit = {
    {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

std::uint32_t colorOf(int pc, SymbolColors colors) {
  const auto index = static_cast<std::size_t>(pc & 0x0F);
  return colors == SymbolColors::TrueColor ? kPcPalette[index]
                                           : static_cast<std::uint32_t>(kTerminalColorOfPc[index]);
}

// The canvas pixels [first[i], first[i + 1]) that dot i of `dots` covers (at least one each).
std::vector<int> spans(int dots, int pixels) {
  std::vector<int> first(static_cast<std::size_t>(dots) + 1);
  for (int i = 0; i <= dots; ++i)
    first[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long>(i) * pixels / dots);
  for (int i = 0; i < dots; ++i) {
    auto& end = first[static_cast<std::size_t>(i) + 1];
    end = std::max(end, first[static_cast<std::size_t>(i)] + 1);
  }
  return first;
}

struct TextPlacement {
  std::vector<bool> masked;  // canvas cells (25 x 80) whose pixels are shown as their character
  struct Character {
    int row, column;  // terminal cell, from 0
    unsigned char character;
    int color;
  };
  std::vector<Character> characters;
};

// Text cells that still look like the text drawn there stand as their characters: each run of
// them starts in the terminal at its place in proportion, its characters side by side. A cell
// with more than a line's worth of its pixels drawn over since (the chart's frame runs through
// the first column of its labels) is left to the dots; so is a blank with anything drawn over it.
TextPlacement placeText(const GraphicsCanvas& canvas, int columns, int rows) {
  TextPlacement placement;
  placement.masked.assign(static_cast<std::size_t>(kCanvasTextRows * kCanvasTextColumns), false);
  for (int row = 1; row <= kCanvasTextRows; ++row) {
    const int terminalRow = ((row - 1) * kCellHeight + kCellHeight / 2) * rows / kCanvasHeight;
    int runStart = 0;  // terminal column of the run's first character; -1 when no run
    int runColumn = -1;
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      const auto text = canvas.textCell(row, column);
      const bool shown = text && text->changedPixels <= kCellHeight &&
                         !(isBlankGlyph(text->character) && text->changedPixels > 0);
      if (!shown) {
        runColumn = -1;
        continue;
      }
      if (runColumn < 0) {
        runColumn = column;
        runStart = (column - 1) * columns / kCanvasTextColumns;
      }
      const int terminalColumn = runStart + (column - runColumn);
      if (terminalColumn >= columns) continue;
      placement.masked[static_cast<std::size_t>((row - 1) * kCanvasTextColumns + (column - 1))] = true;
      placement.characters.push_back({terminalRow, terminalColumn, text->character, text->color});
    }
  }
  return placement;
}

std::vector<SymbolRow> blockCells(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  const int columns = std::max(options.columns, 1);
  const int rows = std::max(options.rows, 1);
  std::vector<SymbolRow> cells = pixelCells(canvas, columns, rows, options.colors);
  if (options.textAsCharacters && columns == kCanvasTextColumns && rows == kCanvasTextRows) {
    putTextCells(cells, canvas, options.colors);
  }
  return cells;
}

std::vector<SymbolRow> brailleCells(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  const int columns = std::max(options.columns, 1);
  const int rows = std::max(options.rows, 1);
  const SymbolColors colors = options.colors;
  TextPlacement text;
  if (options.textAsCharacters) text = placeText(canvas, columns, rows);
  const auto maskedAt = [&](int x, int y) {
    return !text.masked.empty() &&
           text.masked[static_cast<std::size_t>(y / kCellHeight * kCanvasTextColumns + x / kCellWidth)];
  };

  const std::vector<int> xs = spans(columns * kDotColumns, kCanvasWidth);
  const std::vector<int> ys = spans(rows * kDotRows, kCanvasHeight);
  const auto& pixels = canvas.pixels();
  std::vector<SymbolRow> cells(static_cast<std::size_t>(rows), SymbolRow(static_cast<std::size_t>(columns)));
  std::vector<std::uint16_t> dotColors(static_cast<std::size_t>(columns * kDotColumns));
  for (int row = 0; row < rows; ++row) {
    SymbolRow& line = cells[static_cast<std::size_t>(row)];
    // The colours each dot of this row of cells covers, one bit a colour.
    std::vector<std::array<std::uint16_t, kDotRows>> dots(static_cast<std::size_t>(columns * kDotColumns));
    for (int dy = 0; dy < kDotRows; ++dy) {
      const int dotRow = row * kDotRows + dy;
      std::fill(dotColors.begin(), dotColors.end(), std::uint16_t{0});
      for (int y = ys[static_cast<std::size_t>(dotRow)]; y < ys[static_cast<std::size_t>(dotRow) + 1]; ++y) {
        const std::uint8_t* source = &pixels[static_cast<std::size_t>(y * kCanvasWidth)];
        for (int d = 0; d < columns * kDotColumns; ++d) {
          std::uint16_t found = 0;
          for (int x = xs[static_cast<std::size_t>(d)]; x < xs[static_cast<std::size_t>(d) + 1]; ++x) {
            const int c = source[x] & 0x0F;
            if (c != 0 && !maskedAt(x, y)) found = static_cast<std::uint16_t>(found | (1u << c));
          }
          dotColors[static_cast<std::size_t>(d)] |= found;
        }
      }
      for (int d = 0; d < columns * kDotColumns; ++d)
        dots[static_cast<std::size_t>(d)][static_cast<std::size_t>(dy)] =
            dotColors[static_cast<std::size_t>(d)];
    }
    for (int column = 0; column < columns; ++column) {
      // A colour under every dot fills the cell: it is the background (the weakest such colour,
      // so that a line through a filled area is drawn over it).
      unsigned everywhere = 0xFFFEu;
      for (int dx = 0; dx < kDotColumns; ++dx) {
        for (int dy = 0; dy < kDotRows; ++dy)
          everywhere &=
              dots[static_cast<std::size_t>(column * kDotColumns + dx)][static_cast<std::size_t>(dy)];
      }
      int fill = 0;
      for (int c = 1; c < 16; ++c) {
        if ((everywhere & (1u << c)) != 0 &&
            (fill == 0 || kClaim[static_cast<std::size_t>(c)] < kClaim[static_cast<std::size_t>(fill)]))
          fill = c;
      }
      const unsigned fillBit = fill == 0 ? 0u : 1u << fill;
      // The colour with the strongest claim on the cell's dots, but for the fill.
      std::array<int, 16> claim{};
      for (int dx = 0; dx < kDotColumns; ++dx) {
        for (int dy = 0; dy < kDotRows; ++dy) {
          const std::uint16_t present = static_cast<std::uint16_t>(
              dots[static_cast<std::size_t>(column * kDotColumns + dx)][static_cast<std::size_t>(dy)] &
              ~fillBit);
          for (int c = 1; c < 16; ++c) {
            if (present & (1u << c))
              claim[static_cast<std::size_t>(c)] += kClaim[static_cast<std::size_t>(c)];
          }
        }
      }
      int chosen = 0;
      for (int c = 1; c < 16; ++c) {
        if (claim[static_cast<std::size_t>(c)] > claim[static_cast<std::size_t>(chosen)]) chosen = c;
      }
      SymbolCell& cell = line[static_cast<std::size_t>(column)];
      cell.background = colorOf(fill, colors);
      if (chosen == 0) {
        cell.glyph.assign(1, ' ');
        cell.foreground = colorOf(7, colors);
        continue;
      }
      // Its dots, and those of every colour stronger than the grid (which gives way to them).
      unsigned bits = 0;
      for (int dx = 0; dx < kDotColumns; ++dx) {
        for (int dy = 0; dy < kDotRows; ++dy) {
          const unsigned present =
              dots[static_cast<std::size_t>(column * kDotColumns + dx)][static_cast<std::size_t>(dy)] &
              ~fillBit;
          const bool lit = (present & (1u << chosen)) != 0 || (present & ~((1u << 8) | 1u)) != 0;
          if (lit) bits |= kDotBit[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)];
        }
      }
      cell.foreground = colorOf(chosen, colors);
      if (bits == 0xFF && fill == 0) {
        // A solid area: a space on its colour, so no gaps show between the dots.
        cell.glyph.assign(1, ' ');
        cell.background = cell.foreground;
        continue;
      }
      cell.glyph.clear();
      appendUtf8(cell.glyph, static_cast<char32_t>(0x2800 + bits));
    }
  }
  for (const auto& character : text.characters) {
    if (character.row < 0 || character.row >= rows) continue;
    SymbolCell& cell =
        cells[static_cast<std::size_t>(character.row)][static_cast<std::size_t>(character.column)];
    cell.glyph.clear();
    appendCp437AsUtf8(cell.glyph, character.character);
    cell.foreground = colorOf(character.color, colors);
    cell.background = colorOf(0, colors);
  }
  return cells;
}

}  // namespace

std::vector<SymbolRow> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  return options.style == SymbolStyle::Blocks ? blockCells(canvas, options) : brailleCells(canvas, options);
}

}  // namespace zo::platform
