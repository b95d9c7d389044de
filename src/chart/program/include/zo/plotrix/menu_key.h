#pragma once
// How the indicator menu judges the key typed at its prompt. A key is compared as the text
// the keyboard delivers: one character, or for an extended key a zero character followed by
// the scan code, so an extended key sorts below every printable character.

#include <string>

#include "zo/platform/key_codes.h"

namespace zo::plotrix {

std::string keyText(platform::KeyCode key);

// The key text with a lower-case letter turned into its upper-case form.
std::string upperKeyText(const std::string& text);

enum class MenuKeyVerdict {
  Refused,   // the OOPS line and the menu block again
  Zoom,      // the zoom dialogue
  Accepted,  // "YOU PICKED CHART", then the choice is carried out
};

// The first check, on the key as typed: digits are refused, then (upper-cased) R, T, U, X
// and Y; Z asks for the zoom; N, S, A to T and every key below Y are accepted.
MenuKeyVerdict judgeMenuKey(const std::string& typed);

// The second check, after an accepted key other than N, S and ESC: only a key from "A" to
// the lower-case "z" in character order starts a chart.
bool startsChart(const std::string& upperText);

}  // namespace zo::plotrix
