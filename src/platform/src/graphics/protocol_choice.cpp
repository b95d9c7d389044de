/*
 * Chooses how pictures reach the terminal: kitty, sixel or plain symbols. An explicit setting
 * comes first, then the check for a multiplexer, then what the terminal answered to queries, and
 * last the names found in the environment; the first that decides ends the search. The replies are
 * passed in as raw text, so the functions here parse but do no terminal input or output.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "zo/platform/protocol_choice.h"

namespace zo::platform {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char may hold.
std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// Parameter 4 in a device attributes reply stands for sixel. Whole parameters are compared, so
// "\x1b[?62;4c" matches and "\x1b[?64c" does not. A sequence that does not end in 'c' is passed
// over.
bool deviceAttributesOfferSixel(std::string_view reply) {
  for (std::size_t start = reply.find("\x1b[?"); start != std::string_view::npos;
       start = reply.find("\x1b[?", start + 1)) {
    std::size_t at = start + 3;
    std::size_t end = at;
    while (end < reply.size() && (std::isdigit(static_cast<unsigned char>(reply[end])) || reply[end] == ';'))
      ++end;
    if (end >= reply.size() || reply[end] != 'c') continue;
    while (at < end) {
      std::size_t next = reply.find(';', at);
      // A semicolon beyond the end belongs to later text, so the last parameter stops at the 'c'.
      if (next == std::string_view::npos || next > end) next = end;
      if (reply.substr(at, next - at) == "4") return true;
      at = next + 1;
    }
  }
  return false;
}

// Looks for an answer such as "\x1b_Gi=1;OK\x1b\\": what follows the first semicolon must be
// exactly OK, so an error message does not count.
bool kittyGraphicsAnswered(std::string_view reply) {
  for (std::size_t start = reply.find("\x1b_G"); start != std::string_view::npos;
       start = reply.find("\x1b_G", start + 1)) {
    const std::size_t end = reply.find("\x1b\\", start);
    // With no terminator after this start, a later start has none either.
    if (end == std::string_view::npos) return false;
    const std::string_view body = reply.substr(start + 3, end - start - 3);
    const std::size_t semicolon = body.find(';');
    if (semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK") return true;
  }
  return false;
}

TerminalHints TerminalHints::fromEnvironment() {
  const auto text = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  TerminalHints hints;
  hints.term = text("TERM");
  hints.termProgram = text("TERM_PROGRAM");
  // Presence is what counts for these four: a variable set to an empty string still gives true.
  hints.kittyWindow = std::getenv("KITTY_WINDOW_ID") != nullptr;
  hints.insideTmux = std::getenv("TMUX") != nullptr;
  hints.insideScreen = std::getenv("STY") != nullptr;
  hints.xtermWindow = std::getenv("XTERM_VERSION") != nullptr;
  return hints;
}

// rfind at position 0 tests the prefix alone: "screen-256color" matches. The name helps where TMUX
// and STY are not passed on, as over ssh.
bool TerminalHints::insideMultiplexer() const {
  const std::string name = lowered(term);
  return insideTmux || insideScreen || name.rfind("screen", 0) == 0 || name.rfind("tmux", 0) == 0;
}

GraphicsProtocol chooseProtocol(std::string_view setting, std::string_view daReply,
                                std::string_view kittyReply, const TerminalHints& env) {
  const std::string chosen = lowered(setting);
  if (chosen == "sixel") return GraphicsProtocol::Sixel;
  if (chosen == "kitty") return GraphicsProtocol::Kitty;
  if (chosen == "symbols") return GraphicsProtocol::Symbols;
  // Checked before the replies and hints, because variables inherited from the outer terminal do
  // not tell what the multiplexer passes through.
  if (env.insideMultiplexer()) return GraphicsProtocol::Symbols;
  if (kittyGraphicsAnswered(kittyReply)) return GraphicsProtocol::Kitty;
  if (deviceAttributesOfferSixel(daReply)) return GraphicsProtocol::Sixel;
  const std::string term = lowered(env.term);
  // Reached when neither reply settled it.
  if (env.kittyWindow || contains(term, "kitty") || contains(term, "ghostty"))
    return GraphicsProtocol::Kitty;
  // termProgram is compared as it stands, not lowered, so its case matters.
  if (contains(term, "foot") || contains(term, "mlterm") || env.termProgram == "WezTerm") {
    return GraphicsProtocol::Sixel;
  }
  return GraphicsProtocol::Symbols;
}

}  // namespace zo::platform
