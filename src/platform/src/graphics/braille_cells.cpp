// Braille: every cell holds 2 x 4 dots over its part of the canvas, lit wherever a line or point
// of the chart passes, in one PC colour per cell over the colour that fills the whole cell (no
// blend, so a one-pixel line stays a line in its colour); a cell of one colour alone is all
// eight dots in it; text keeps its characters.

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/symbol_cells.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/cp437.h"

namespace zo::platform::symbols {
namespace {

// The PC's colours by BIOS number as the terminal's 16 colours (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones): the two orders differ.
constexpr std::array<int, 16> kTerminalColorOfPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// How strongly a colour claims a cell it shares with others: the chart's marker and indicator
// lines over its bars and averages, those over the reference lines, the frame and last the grid.
constexpr std::array<int, 16> kClaim = {0, 40, 30, 60, 30, 30, 20, 4, 1, 40, 30, 30, 30, 12, 60, 20};

constexpr int kDotColumns = 2;
constexpr int kDotRows = 4;
// Braille dot bits by (row, column) within the cell (U+2800 + bits).
constexpr std::array<std::array<unsigned, kDotColumns>, kDotRows> kDotBit = {
    {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

bool isBlankGlyph(unsigned char character) { return character == 0 || character == ' ' || character == 0xFF; }

// A text cell stands as its character unless more than a line's worth of its pixels was drawn
// over since (the chart's frame runs through the first column of its labels). A blank shows
// nothing of its own, so a blank with anything drawn over it is left to the pixels.
std::optional<ShownCharacter> shownText(const GraphicsCanvas& canvas, int row, int column) {
  const auto text = canvas.textCell(row, column);
  if (!text || text->changedPixels > kCellHeight) return std::nullopt;
  if (isBlankGlyph(text->character) && text->changedPixels > 0) return std::nullopt;
  return ShownCharacter{text->character, text->color};
}

}  // namespace

std::uint32_t colorOf(int pc, SymbolColors colors) {
  const auto index = static_cast<std::size_t>(pc & 0x0F);
  return colors == SymbolColors::TrueColor ? kPcPalette[index]
                                           : static_cast<std::uint32_t>(kTerminalColorOfPc[index]);
}

Spans spans(int dots, int pixels) {
  Spans result;
  result.start.resize(static_cast<std::size_t>(dots));
  result.end.resize(static_cast<std::size_t>(dots));
  for (int i = 0; i < dots; ++i) {
    const auto at = static_cast<std::size_t>(i);
    result.start[at] = static_cast<int>(static_cast<long>(i) * pixels / dots);
    // More dots than pixels: each dot shows the pixel it starts on.
    result.end[at] =
        std::max(static_cast<int>(static_cast<long>(i + 1) * pixels / dots), result.start[at] + 1);
  }
  return result;
}

BrailleGrid::BrailleGrid(int columnCount, int rowCount)
    : columns(columnCount),
      rows(rowCount),
      xs(spans(columnCount * kDotColumns, kCanvasWidth)),
      ys(spans(rowCount * kDotRows, kCanvasHeight)) {}

void showCharacter(SymbolCell& cell, const ShownCharacter& character, SymbolColors colors) {
  cell.glyph.clear();
  appendCp437AsUtf8(cell.glyph, character.character);
  cell.foreground = colorOf(character.color, colors);
  cell.background = colorOf(0, colors);
}

// Text cells that still look like the text drawn there stand as their characters: each run of
// them starts in the terminal at its place in proportion, its characters side by side.
BrailleText placeBrailleText(const GraphicsCanvas& canvas, int columns, int rows) {
  BrailleText placement;
  placement.masked.assign(static_cast<std::size_t>(kCanvasTextRows * kCanvasTextColumns), false);
  placement.overlay.assign(static_cast<std::size_t>(columns * rows), std::nullopt);
  for (int row = 1; row <= kCanvasTextRows; ++row) {
    const int terminalRow = ((row - 1) * kCellHeight + kCellHeight / 2) * rows / kCanvasHeight;
    int runStart = 0;  // terminal column of the run's first character; -1 when no run
    int runColumn = -1;
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      const std::optional<ShownCharacter> shown = shownText(canvas, row, column);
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
      placement.overlay[static_cast<std::size_t>(terminalRow * columns + terminalColumn)] = shown;
    }
  }
  return placement;
}

std::vector<std::optional<ShownCharacter>> blockText(const GraphicsCanvas& canvas) {
  std::vector<std::optional<ShownCharacter>> shown(
      static_cast<std::size_t>(kCanvasTextRows * kCanvasTextColumns));
  for (int row = 1; row <= kCanvasTextRows; ++row) {
    for (int column = 1; column <= kCanvasTextColumns; ++column)
      shown[static_cast<std::size_t>((row - 1) * kCanvasTextColumns + column - 1)] =
          shownText(canvas, row, column);
  }
  return shown;
}

SymbolCell brailleCell(const GraphicsCanvas& canvas, const BrailleGrid& grid, const std::vector<bool>& masked,
                       int row, int column, SymbolColors colors) {
  const auto& pixels = canvas.pixels();
  const auto maskedAt = [&](int x, int y) {
    return !masked.empty() &&
           masked[static_cast<std::size_t>(y / kCellHeight * kCanvasTextColumns + x / kCellWidth)];
  };
  // The colours each dot covers, one bit a colour.
  std::array<std::array<std::uint16_t, kDotRows>, kDotColumns> dots{};
  for (int dx = 0; dx < kDotColumns; ++dx) {
    const auto d = static_cast<std::size_t>(column * kDotColumns + dx);
    for (int dy = 0; dy < kDotRows; ++dy) {
      const auto dotRow = static_cast<std::size_t>(row * kDotRows + dy);
      std::uint16_t found = 0;
      for (int y = grid.ys.start[dotRow]; y < grid.ys.end[dotRow]; ++y) {
        const std::uint8_t* source = &pixels[static_cast<std::size_t>(y * kCanvasWidth)];
        for (int x = grid.xs.start[d]; x < grid.xs.end[d]; ++x) {
          const int c = source[x] & 0x0F;
          if (c != 0 && !maskedAt(x, y)) found = static_cast<std::uint16_t>(found | (1u << c));
        }
      }
      dots[static_cast<std::size_t>(dx)][static_cast<std::size_t>(dy)] = found;
    }
  }
  // A colour under every dot fills the cell: it is the background (the weakest such colour,
  // so that a line through a filled area is drawn over it).
  unsigned everywhere = 0xFFFEu;
  for (const auto& dotColumn : dots) {
    for (const std::uint16_t dot : dotColumn) everywhere &= dot;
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
  for (const auto& dotColumn : dots) {
    for (const std::uint16_t dot : dotColumn) {
      const auto present = static_cast<std::uint16_t>(dot & ~fillBit);
      for (int c = 1; c < 16; ++c) {
        if (present & (1u << c)) claim[static_cast<std::size_t>(c)] += kClaim[static_cast<std::size_t>(c)];
      }
    }
  }
  int chosen = 0;
  for (int c = 1; c < 16; ++c) {
    if (claim[static_cast<std::size_t>(c)] > claim[static_cast<std::size_t>(chosen)]) chosen = c;
  }
  // All eight dots in one colour, on black: a cell that one colour fills looks like the dots
  // around it, never like a solid block among them.
  constexpr unsigned kAllDots = 0xFF;
  SymbolCell cell;
  cell.background = colorOf(fill, colors);
  if (chosen == 0) {
    if (fill != 0) {
      appendUtf8(cell.glyph, static_cast<char32_t>(0x2800 + kAllDots));
      cell.foreground = cell.background;
      cell.background = colorOf(0, colors);
      return cell;
    }
    cell.glyph.assign(1, ' ');
    cell.foreground = colorOf(7, colors);
    return cell;
  }
  // Its dots, and those of every colour stronger than the grid (which gives way to them).
  unsigned bits = 0;
  for (int dx = 0; dx < kDotColumns; ++dx) {
    for (int dy = 0; dy < kDotRows; ++dy) {
      const unsigned present = dots[static_cast<std::size_t>(dx)][static_cast<std::size_t>(dy)] & ~fillBit;
      const bool lit = (present & (1u << chosen)) != 0 || (present & ~((1u << 8) | 1u)) != 0;
      if (lit) bits |= kDotBit[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)];
    }
  }
  cell.foreground = colorOf(chosen, colors);
  appendUtf8(cell.glyph, static_cast<char32_t>(0x2800 + bits));
  return cell;
}

}  // namespace zo::platform::symbols
