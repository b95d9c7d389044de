#pragma once
// The pieces of the symbol encoder, cell by cell, so that a picture can be encoded again only
// where its canvas changed: which canvas pixels each terminal cell looks at, the text shown as
// characters, braille cells, and chafa's block symbols.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/symbol_encoder.h"

namespace zo::platform::symbols {

// The PC colour as the cell colour of the chosen colour mode.
std::uint32_t colorOf(int pc, SymbolColors colors);

// The canvas pixels [start[i], end[i]) that dot i of a line of `dots` covers: at least one each,
// all on the canvas.
struct Spans {
  std::vector<int> start, end;
};
Spans spans(int dots, int pixels);

// A character that text drew and that stands in a terminal cell as itself.
struct ShownCharacter {
  unsigned char character = 0;
  int color = 0;
  friend bool operator==(const ShownCharacter&, const ShownCharacter&) = default;
};

// The text of the canvas as the braille style shows it: per canvas text cell whether its pixels
// give way to its character, and per terminal cell the character shown there (the last one placed).
struct BrailleText {
  std::vector<bool> masked;                            // 25 x 80 canvas cells; empty: none
  std::vector<std::optional<ShownCharacter>> overlay;  // rows x columns terminal cells
};
BrailleText placeBrailleText(const GraphicsCanvas& canvas, int columns, int rows);

// The dots of a braille grid of columns x rows cells over the canvas.
struct BrailleGrid {
  BrailleGrid(int columns, int rows);
  int columns, rows;
  Spans xs, ys;  // per dot column, per dot row
};

// One braille cell from the canvas pixels (those under masked text cells left out).
SymbolCell brailleCell(const GraphicsCanvas& canvas, const BrailleGrid& grid, const std::vector<bool>& masked,
                       int row, int column, SymbolColors colors);

// The character shown in a cell, in its colour on black.
void showCharacter(SymbolCell& cell, const ShownCharacter& character, SymbolColors colors);

// The text cells the block style shows as characters (only where its grid is the canvas's 80 x 25):
// per canvas cell the character, if it still looks like the text drawn there.
std::vector<std::optional<ShownCharacter>> blockText(const GraphicsCanvas& canvas);

// chafa's block symbols for a grid of columns x rows cells over the canvas. It keeps chafa's
// configuration for the run and works in the calling thread.
class BlockCells {
 public:
  BlockCells(int columns, int rows, SymbolColors colors);
  ~BlockCells();
  BlockCells(const BlockCells&) = delete;
  BlockCells& operator=(const BlockCells&) = delete;

  // The cells marked in `which` (row by row), as chafa gives them over the whole canvas but for
  // the foreground of blank cells after the first column, which chafa takes from the cell before
  // (the caller copies it along the row). Cells of pixels seen before come from memory; chafa
  // matches only the others, side by side in a canvas of their own.
  void encodeCells(const GraphicsCanvas& canvas, const std::vector<bool>& which,
                   std::vector<SymbolRow>& cells);

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace zo::platform::symbols
