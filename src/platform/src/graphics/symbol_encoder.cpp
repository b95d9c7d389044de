#include <chafa.h>

#include <algorithm>
#include <array>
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

constexpr std::string_view kResetAttributes = "\x1b[0m";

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

bool isBlankGlyph(unsigned char character) { return character == 0 || character == ' ' || character == 0xFF; }

// Shows each cell that text drew as its character, where the symbol grid matches the canvas's text
// grid, unless more than a line's worth of its pixels was drawn over since (the chart's frame runs
// through the first column of its labels). A blank shows nothing of its own, so a blank cell with
// anything drawn over it is left to the symbols of its pixels.
void putTextCells(ChafaCanvas* symbols, const GraphicsCanvas& canvas, SymbolColors colors) {
  for (int row = 1; row <= kCanvasTextRows; ++row) {
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      const auto cell = canvas.textCell(row, column);
      if (!cell || cell->changedPixels > kCellHeight) continue;
      if (isBlankGlyph(cell->character) && cell->changedPixels > 0) continue;
      const char32_t code = cp437ToUnicode(cell->character);
      chafa_canvas_set_char_at(symbols, column - 1, row - 1, static_cast<gunichar>(code));
      if (colors == SymbolColors::kTruecolor) {
        chafa_canvas_set_colors_at(symbols, column - 1, row - 1,
                                   static_cast<gint>(kPcPalette[static_cast<std::size_t>(cell->color)]),
                                   static_cast<gint>(kPcPalette[0]));
      } else {
        chafa_canvas_set_raw_colors_at(symbols, column - 1, row - 1,
                                       kTerminalColorOfPc[static_cast<std::size_t>(cell->color)], 0);
      }
    }
  }
}

}  // namespace

std::vector<std::string> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  const int columns = std::max(options.columns, 1);
  const int rows = std::max(options.rows, 1);
  const std::vector<guint8> rgba = canvasRgba(canvas);

  ChafaSymbolMap* symbolMap = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbolMap,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_canvas_mode(config, options.colors == SymbolColors::kTruecolor
                                                  ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                  : CHAFA_CANVAS_MODE_INDEXED_16);
  chafa_canvas_config_set_symbol_map(config, symbolMap);
  ChafaCanvas* symbols = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(symbols, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), kCanvasWidth,
                               kCanvasHeight, kCanvasWidth * 4);
  if (options.textAsCharacters && columns == kCanvasTextColumns && rows == kCanvasTextRows) {
    putTextCells(symbols, canvas, options.colors);
  }
  GString* printed = chafa_canvas_print(symbols, nullptr);
  const std::string text(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(symbols);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbolMap);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size() && static_cast<int>(lines.size()) < rows) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.ends_with(kResetAttributes)) line += kResetAttributes;
    lines.push_back(std::move(line));
    start = end + 1;
  }
  while (static_cast<int>(lines.size()) < rows) lines.emplace_back(kResetAttributes);
  return lines;
}

}  // namespace zo::platform
