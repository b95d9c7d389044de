#pragma once
// The three ways of showing the graphics canvas on a terminal (sixel pixels, kitty graphics
// pixels, Unicode symbols) and the choice among them. The terminal backend does the writing, the
// cursor placement and the queries.

#include <string>
#include <string_view>

namespace zo::platform {

enum class GraphicsProtocol { Sixel, Kitty, Symbols };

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
