#pragma once
// The graphics canvas as terminal output: pure functions from a canvas to the bytes a terminal needs,
// for the three ways of showing it (sixel pixels, kitty graphics pixels, Unicode block symbols), and
// the choice among them. The terminal backend does the writing, the cursor placement and the queries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {

enum class GraphicsProtocol { Sixel, Kitty, Symbols };

// One sixel image (DCS ... ST) of the canvas in its 16-colour palette, run-length encoded, each
// pixel drawn as scale x scale terminal pixels (scale from 1). Drawn at the cursor.
std::string encodeSixel(const GraphicsCanvas& canvas, int scale = 1);

struct KittyImageOptions {
  std::uint32_t imageId = 201;  // a re-present with the same id replaces the image in place
  int columns = 80;             // the cell area the image is scaled into
  int rows = 25;
};

// The canvas as zlib-compressed 24-bit RGB, base64, in chunks of 4096 characters; drawn at the
// cursor without moving it, the terminal sending no reply.
std::string encodeKitty(const GraphicsCanvas& canvas, const KittyImageOptions& options = {});
// Removes the image (and frees its data) when the program returns to the text screen.
std::string kittyDeleteImage(std::uint32_t imageId = 201);

enum class SymbolColors { Ansi16, TrueColor };

struct SymbolOptions {
  int columns = 80;
  int rows = 25;
  SymbolColors colors = SymbolColors::TrueColor;
  // Cells that hold only text show the character itself, so numbers stay readable.
  bool textAsCharacters = true;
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

// The canvas as Unicode block symbols: options.rows rows of options.columns cells (each at least 1).
// Text cells are shown by the character's Unicode equivalent.
std::vector<SymbolRow> encodeSymbols(const GraphicsCanvas& canvas, const SymbolOptions& options = {});

// What the environment says about the terminal.
struct TerminalHints {
  std::string term{};         // TERM
  std::string termProgram{};  // TERM_PROGRAM
  bool kittyWindow = false;   // KITTY_WINDOW_ID set
  bool insideTmux = false;    // TMUX set
  bool insideScreen = false;  // STY set (GNU screen)
  static TerminalHints fromEnvironment();
  // Inside tmux or screen, which show what they do not know (a kitty query becomes the title).
  bool insideMultiplexer() const;
};

// The queries the terminal backend sends, in this order, before waiting a short time for the replies:
// kitty's graphics query (a terminal that knows the protocol answers OK) and the primary device
// attributes, which every terminal answers, so its reply ends the wait.
inline constexpr std::string_view kKittyGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kPrimaryDeviceAttributesQuery = "\x1b[c";

// True when the bytes hold a primary device attributes reply (ESC [ ? ... c) listing attribute 4, sixel.
bool deviceAttributesOfferSixel(std::string_view reply);
// True when the bytes hold a kitty graphics reply (ESC _ G ... ; OK ESC \).
bool kittyGraphicsAnswered(std::string_view reply);

// The setting (ZO201_GRAPHICS: "sixel", "kitty" or "symbols", any case) wins; otherwise inside tmux
// or screen symbols; otherwise the terminal's replies (a kitty answer, then sixel in the attributes);
// otherwise the environment's hints; otherwise symbols. Replies may be empty (no answer in time) and may hold
// other bytes around them.
GraphicsProtocol chooseProtocol(std::string_view setting, std::string_view daReply,
                                std::string_view kittyReply, const TerminalHints& env);

}  // namespace zo::platform
