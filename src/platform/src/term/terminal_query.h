#pragma once
// The terminal backend's question at start-up: whether the terminal has synchronized output,
// which pictures it can show and how large, whether its palette may be set and what its cursor
// looks like. The device-attributes answer, which every terminal gives, ends the wait early.

#include <optional>
#include <string>

#include "term/canvas_output.h"
#include "term/key_parser.h"
#include "term/tty_device.h"

namespace zo::platform::term {

// What is asked besides synchronized output, the sixel geometry and the device attributes.
struct TerminalQuestions {
  bool kittyGraphics = true;  // not inside a multiplexer, which shows a query it does not know
  bool palette = true;        // not when 24-bit colour needs no palette
  bool cursorStyle = true;    // not when the program before found it, nor on the Linux console
};

// What the terminal said within the wait; nothing where it said nothing in time.
struct TerminalAnswers {
  bool syncOutput = false;
  std::string deviceAttributes;  // the primary device attributes reply, with its ESC
  std::string kittyAnswer;       // kitty's graphics reply, with its ESC
  bool paletteAnswered = false;
  std::optional<int> cursorStyle;  // the DECSCUSR number
  PixelArea sixelLimit;            // the largest sixel image
};

// Writes the questions and reads the answers for a short time. Keys typed meanwhile stay in the
// parser.
TerminalAnswers askTerminal(TtyDevice& tty, KeyParser& parser, const TerminalQuestions& asked);

}  // namespace zo::platform::term
