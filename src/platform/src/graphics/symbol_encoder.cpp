// The canvas as terminal cells, in one of two styles (braille dots, chafa's block symbols), whole
// or again only where the canvas changed since the last one.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "graphics/symbol_cells.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform {

using symbols::ShownCharacter;

struct SymbolEncoder::State {
  SymbolOptions options;
  int columns, rows;
  bool known = false;  // cells and pixels hold the last canvas
  std::vector<SymbolRow> cells;
  std::array<std::uint8_t, kCanvasWidth * kCanvasHeight> pixels{};
  // Per canvas column and row, the first and last cell (column, row) whose symbol looks at it.
  std::array<int, kCanvasWidth> firstColumn{}, lastColumn{};
  std::array<int, kCanvasHeight> firstRow{}, lastRow{};

  std::optional<symbols::BrailleGrid> braille;
  symbols::BrailleText brailleText;  // of the last canvas
  std::optional<symbols::BlockCells> blocks;
  std::vector<SymbolRow> blockCells;                     // chafa's, before text is put over them
  std::vector<std::optional<ShownCharacter>> blockText;  // of the last canvas; empty: no text shown

  explicit State(const SymbolOptions& chosen)
      : options(chosen), columns(std::max(chosen.columns, 1)), rows(std::max(chosen.rows, 1)) {
    cells.assign(static_cast<std::size_t>(rows), SymbolRow(static_cast<std::size_t>(columns)));
    firstColumn.fill(columns);
    lastColumn.fill(-1);
    firstRow.fill(rows);
    lastRow.fill(-1);
    if (options.style == SymbolStyle::Braille) {
      braille.emplace(columns, rows);
      for (int column = 0; column < columns; ++column) {
        const auto first = static_cast<std::size_t>(column * 2);
        lookedAt(firstColumn, lastColumn, column, braille->xs.start[first],
                 std::max(braille->xs.end[first], braille->xs.end[first + 1]));
      }
      for (int row = 0; row < rows; ++row) {
        const auto first = static_cast<std::size_t>(row * 4);
        lookedAt(firstRow, lastRow, row, braille->ys.start[first], braille->ys.end[first + 3]);
      }
    } else {
      blocks.emplace(columns, rows, options.colors);
      blockCells = cells;
      // Each cell scales the pixels it covers, a pixel cut by a cell edge counting for both.
      for (int column = 0; column < columns; ++column)
        lookedAt(firstColumn, lastColumn, column, column * kCanvasWidth / columns,
                 ((column + 1) * kCanvasWidth + columns - 1) / columns);
      for (int row = 0; row < rows; ++row)
        lookedAt(firstRow, lastRow, row, row * kCanvasHeight / rows,
                 ((row + 1) * kCanvasHeight + rows - 1) / rows);
    }
  }

  template <std::size_t N>
  static void lookedAt(std::array<int, N>& first, std::array<int, N>& last, int cell, int start, int end) {
    for (int at = std::max(start, 0); at < std::min(end, static_cast<int>(N)); ++at) {
      first[static_cast<std::size_t>(at)] = std::min(first[static_cast<std::size_t>(at)], cell);
      last[static_cast<std::size_t>(at)] = std::max(last[static_cast<std::size_t>(at)], cell);
    }
  }
};

namespace {

// The characters the block style shows, per terminal cell (empty: none). At 80 x 25 a canvas
// text cell is a terminal cell; at 80 x 24 (xterm's own size) a text row stands on the terminal
// row about its middle, as the braille style places it. Other grids place the text as the braille
// style does too, and `masked` says which canvas text cells it takes, so that their pixels are
// not drawn as blocks beside the characters.
std::vector<std::optional<ShownCharacter>> blockTextFor(const GraphicsCanvas& canvas,
                                                        const SymbolOptions& options, int columns, int rows,
                                                        std::vector<bool>& masked) {
  masked.clear();
  if (!options.textAsCharacters) return {};
  if (columns == kCanvasTextColumns && rows == kCanvasTextRows) return symbols::blockText(canvas);
  symbols::BrailleText placed = symbols::placeBrailleText(canvas, columns, rows);
  if (columns != kCanvasTextColumns || rows != kCanvasTextRows - 1) masked = std::move(placed.masked);
  return std::move(placed.overlay);
}

// The canvas without the pixels of the text cells `masked` names (black there).
GraphicsCanvas withoutText(const GraphicsCanvas& canvas, const std::vector<bool>& masked) {
  GraphicsCanvas out = canvas;
  for (std::size_t cell = 0; cell < masked.size(); ++cell) {
    if (!masked[cell]) continue;
    const int left = static_cast<int>(cell % kCanvasTextColumns) * kCellWidth;
    const int top = static_cast<int>(cell / kCanvasTextColumns) * kCellHeight;
    for (int y = top; y < top + kCellHeight; ++y) {
      for (int x = left; x < left + kCellWidth; ++x) out.point(x, y, 0);
    }
  }
  return out;
}

// chafa gives a blank cell the foreground of the cell before it in its row (so that a terminal
// needs no colour change for it), along the whole row: cells encoded on their own cannot see it.
void copyBlankForegrounds(std::vector<SymbolRow>& cells) {
  for (SymbolRow& line : cells) {
    for (std::size_t column = 1; column < line.size(); ++column) {
      if (line[column].glyph == " ") line[column].foreground = line[column - 1].foreground;
    }
  }
}

// The characters the block style shows (per terminal cell) over its cells.
void putBlockText(std::vector<SymbolRow>& cells, const std::vector<std::optional<ShownCharacter>>& text,
                  SymbolColors colors) {
  const std::size_t columns = cells.empty() ? 1 : std::max<std::size_t>(cells[0].size(), 1);
  for (std::size_t cell = 0; cell < text.size() && cell / columns < cells.size(); ++cell) {
    if (text[cell]) symbols::showCharacter(cells[cell / columns][cell % columns], *text[cell], colors);
  }
}

}  // namespace

SymbolEncoder::SymbolEncoder(const SymbolOptions& options) : state_(std::make_unique<State>(options)) {}

SymbolEncoder::~SymbolEncoder() = default;

void SymbolEncoder::forget() { state_->known = false; }

const std::vector<SymbolRow>& SymbolEncoder::encode(const GraphicsCanvas& canvas) {
  State& s = *state_;
  const int columns = s.columns, rows = s.rows;
  const SymbolColors colors = s.options.colors;
  const auto cellAt = [&](int row, int column) -> SymbolCell& {
    return s.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };

  // Blocks draw the canvas without the text cells that stand as characters.
  std::vector<bool> blockMasked;
  std::vector<std::optional<ShownCharacter>> blockText;
  if (!s.braille) blockText = blockTextFor(canvas, s.options, columns, rows, blockMasked);
  const std::optional<GraphicsCanvas> masked =
      blockMasked.empty() ? std::nullopt : std::optional<GraphicsCanvas>(withoutText(canvas, blockMasked));
  const GraphicsCanvas& source = masked ? *masked : canvas;

  // The cells whose pixels changed: every cell that looks at a changed pixel.
  std::vector<bool> dirty(static_cast<std::size_t>(columns * rows), !s.known);
  const auto markPixel = [&](int x, int y) {
    const auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
    for (int row = s.firstRow[uy]; row <= s.lastRow[uy]; ++row) {
      for (int column = s.firstColumn[ux]; column <= s.lastColumn[ux]; ++column)
        dirty[static_cast<std::size_t>(row * columns + column)] = true;
    }
  };
  if (s.known) {
    const auto& now = source.pixels();
    for (int y = 0; y < kCanvasHeight; ++y) {
      const std::size_t line = static_cast<std::size_t>(y * kCanvasWidth);
      if (std::memcmp(&s.pixels[line], &now[line], kCanvasWidth) == 0) continue;
      // Eight pixels at a time; only where they differ, one by one.
      static_assert(kCanvasWidth % 8 == 0);
      for (int x = 0; x < kCanvasWidth; x += 8) {
        const std::size_t at = line + static_cast<std::size_t>(x);
        std::uint64_t was, is;
        std::memcpy(&was, &s.pixels[at], sizeof was);
        std::memcpy(&is, &now[at], sizeof is);
        if (was == is) continue;
        for (int k = 0; k < 8; ++k) {
          if (s.pixels[at + static_cast<std::size_t>(k)] != now[at + static_cast<std::size_t>(k)])
            markPixel(x + k, y);
        }
      }
    }
  }
  s.pixels = source.pixels();

  if (s.braille) {
    symbols::BrailleText text;
    if (s.options.textAsCharacters) text = symbols::placeBrailleText(canvas, columns, rows);
    if (s.known) {
      // Pixels that show or no longer show through text count as changed; so do the cells
      // whose character changed.
      for (std::size_t cell = 0; cell < text.masked.size(); ++cell) {
        if (text.masked[cell] == s.brailleText.masked[cell]) continue;
        const int left = static_cast<int>(cell % kCanvasTextColumns) * kCellWidth;
        const int top = static_cast<int>(cell / kCanvasTextColumns) * kCellHeight;
        for (int y = top; y < top + kCellHeight; ++y) {
          for (int x = left; x < left + kCellWidth; ++x) markPixel(x, y);
        }
      }
      for (std::size_t cell = 0; cell < text.overlay.size(); ++cell) {
        if (text.overlay[cell] != s.brailleText.overlay[cell]) dirty[cell] = true;
      }
    }
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const auto index = static_cast<std::size_t>(row * columns + column);
        if (!dirty[index]) continue;
        SymbolCell& cell = cellAt(row, column);
        cell = symbols::brailleCell(canvas, *s.braille, text.masked, row, column, colors);
        if (!text.overlay.empty() && text.overlay[index])
          symbols::showCharacter(cell, *text.overlay[index], colors);
      }
    }
    s.brailleText = std::move(text);
    s.known = true;
    return s.cells;
  }

  // Blocks: chafa scales and matches each cell from the pixels it covers (and those its edges
  // cut), so the cells that look at a changed pixel are the ones to encode again.
  std::vector<bool> again = dirty;
  std::vector<std::optional<ShownCharacter>> text = std::move(blockText);
  if (s.known && text.size() != s.blockText.size()) s.known = false;
  if (s.known) {
    for (std::size_t cell = 0; cell < text.size(); ++cell) {
      if (text[cell] != s.blockText[cell]) again[cell] = true;
    }
  }
  if (!s.known) std::fill(again.begin(), again.end(), true);
  s.blocks->encodeCells(source, again, s.blockCells);
  copyBlankForegrounds(s.blockCells);
  s.cells = s.blockCells;
  putBlockText(s.cells, text, colors);
  s.blockText = std::move(text);
  s.known = true;
  return s.cells;
}

std::vector<SymbolRow> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options) {
  SymbolEncoder encoder(options);
  return encoder.encode(canvas);
}

}  // namespace zo::platform
