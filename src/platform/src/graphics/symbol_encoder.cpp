#include <chafa.h>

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

}  // namespace

std::vector<SymbolRow> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  const int columns = std::max(options.columns, 1);
  const int rows = std::max(options.rows, 1);
  std::vector<SymbolRow> cells = pixelCells(canvas, columns, rows, options.colors);
  if (options.textAsCharacters && columns == kCanvasTextColumns && rows == kCanvasTextRows) {
    putTextCells(cells, canvas, options.colors);
  }
  return cells;
}

}  // namespace zo::platform
