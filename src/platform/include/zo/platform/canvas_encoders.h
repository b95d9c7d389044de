#pragma once
// The graphics canvas as terminal output: pure functions from a canvas to the bytes a terminal needs,
// for the three ways of showing it (sixel pixels, kitty graphics pixels, Unicode block symbols), and
// the choice among them. The terminal backend does the writing, the cursor placement and the queries.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/graphics_canvas.h"

namespace zo::platform {

enum class GraphicsProtocol { Sixel, Kitty, Symbols };

// A rectangle of terminal pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where the canvas lies on the terminal's pixels: `width` x `height` pixels from (left, top), the
// pixel at (x, y) of the picture showing canvas pixel (x * 640 / width, y * 350 / height), rounded
// down (the nearest pixel, so no line is thinned or blurred). Black around it. A picture smaller
// than the canvas (in either direction) keeps every line: each of its pixels is drawn when any
// canvas pixel it covers is drawn, in the colour that covers most of them.
struct PicturePlace {
  int left = 0, top = 0, width = kCanvasWidth, height = kCanvasHeight;
  PixelRect rect() const { return {left, top, left + width, top + height}; }
  bool shrunk() const;
  // The canvas colour shown at terminal pixel (x, y): 0 outside the picture.
  int colorAt(const GraphicsCanvas& canvas, int x, int y) const;
  // The terminal pixels that show the canvas pixels in `canvasRect` (canvas coordinates).
  PixelRect onTerminal(const PixelRect& canvasRect) const;
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// One sixel image (DCS ... ST) of the terminal pixels in `image`, in the canvas's 16-colour palette,
// run-length encoded (drawn with its top left where the image goes): the picture where it lies,
// black around it. Only the pixels in `paint` are set; the
// others stay as the terminal shows them (the image's background is transparent).
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint);
// The colours the canvas uses (colour 0 always): the palette every sixel image of it defines.
using SixelColors = std::array<bool, 16>;
SixelColors sixelColors(const GraphicsCanvas& canvas);
// The same with the canvas's colours found once for several images of it.
std::string encodeSixelArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const PixelRect& paint, const SixelColors& colors);

struct KittyAreaOptions {
  std::uint32_t imageId = 201;  // a new image with the same id replaces the one shown
  int offsetX = 0;  // pixels right and down of the cursor cell's top left
  int offsetY = 0;
  int layer = 0;  // kitty's z-index: a higher layer lies over a lower
};
// The terminal pixels in `image` (as encodeSixelArea draws them) as one kitty image at its own
// size: zlib-compressed 24-bit RGB, base64, in chunks of 4096 characters, placed at the cursor cell
// plus the offset without moving the cursor, the terminal sending no reply; a new one with the
// same id replaces it.
std::string encodeKittyArea(const GraphicsCanvas& canvas, const PicturePlace& place, const PixelRect& image,
                            const KittyAreaOptions& options);
// Removes the image (and frees its data) when the program returns to the text screen.
std::string kittyDeleteImage(std::uint32_t imageId = 201);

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

// What the environment says about the terminal.
struct TerminalHints {
  std::string term{};         // TERM
  std::string termProgram{};  // TERM_PROGRAM
  bool kittyWindow = false;   // KITTY_WINDOW_ID set
  bool insideTmux = false;    // TMUX set
  bool insideScreen = false;  // STY set (GNU screen)
  bool xtermWindow = false;   // XTERM_VERSION set: in an xterm, maybe through a multiplexer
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
