#pragma once
// The cursor's style as the terminal shows it (DECSCUSR: 1 blinking block, 2 steady block,
// 3 blinking underline, 4 steady underline, 5 and 6 the bar), asked for at start (DECRQSS)
// so that it can be given back as it was.

#include <optional>
#include <string>
#include <string_view>

namespace zo::platform::term {

// DCS $ q SP q ST: the terminal answers DCS 1 $ r Ps SP q ST (older xterms: DCS 0 $ r ...).
inline constexpr std::string_view kCursorStyleQuery = "\x1bP$q q\x1b\\";

// The style in the answer (the text after ESC, "P1$r2 q\x1b\\"); nothing for other reports
// or a refusal.
std::optional<int> cursorStyleOf(std::string_view report);

// The bytes that set the style.
std::string cursorStyleSequence(int style);

}  // namespace zo::platform::term
