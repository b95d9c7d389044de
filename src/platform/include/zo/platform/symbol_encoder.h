#pragma once
// The graphics canvas as Unicode braille or block symbols in terminal cells.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {

enum class SymbolColors { Ansi16, TrueColor };
// Braille dots draw one-pixel lines finely; block symbols are for fonts that have no braille.
enum class SymbolStyle { Braille, Blocks };

struct SymbolOptions {
  int columns = 80;
  int rows = 25;
  SymbolColors colors = SymbolColors::TrueColor;
  // Cells that hold only text show the character itself, so numbers stay readable.
  bool textAsCharacters = true;
  SymbolStyle style = SymbolStyle::Braille;
};

// One terminal cell of the symbol picture: a character drawn in a foreground colour on a background
// colour. With SymbolColors::TrueColor the colours are 24-bit RGB (0xRRGGBB); with Ansi16 they are the
// terminal's colour numbers (0-7 black, red, green, yellow, blue, magenta, cyan, white; 8-15 bright).
struct SymbolCell {
  std::string glyph;  // one character, UTF-8
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};
using SymbolRow = std::vector<SymbolCell>;

// The canvas as Unicode braille or block symbols: options.rows rows of options.columns cells (each at
// least 1), text cells shown by the character's Unicode equivalent. For one canvas shown again and
// again (a marker moving over a chart) it keeps what it needs for the run and encodes again only
// the cells whose part of the canvas changed since the last canvas.
class SymbolEncoder {
 public:
  explicit SymbolEncoder(const SymbolOptions& options = {});
  ~SymbolEncoder();
  SymbolEncoder(const SymbolEncoder&) = delete;
  SymbolEncoder& operator=(const SymbolEncoder&) = delete;

  const std::vector<SymbolRow>& encode(const GraphicsCanvas& canvas);
  // The next canvas is encoded whole.
  void forget();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One canvas once: a new SymbolEncoder's cells.
std::vector<SymbolRow> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options = {});

}  // namespace zo::platform
