/*
 * Parses a style report from left to right (prefix, number, suffix), giving nothing at the first
 * mismatch, and formats a style without checking its range.
 */
#include "term/cursor_style.h"

#include <charconv>

namespace zo::platform::term {

std::optional<int> cursorStyleOf(std::string_view report) {
  constexpr std::string_view kValid = "$r";
  // At least four bytes, or the substr past "$r" below could throw.
  if (report.size() < 4 || report[0] != 'P' || (report[1] != '0' && report[1] != '1')) return std::nullopt;
  if (report.substr(2, kValid.size()) != kValid) return std::nullopt;
  const std::string_view rest = report.substr(2 + kValid.size());
  int style = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), style);
  if (error != std::errc() || style < 0 || style > 6) return std::nullopt;
  const std::string_view after = rest.substr(static_cast<std::size_t>(end - rest.data()));
  // Only the start must match, so the string's terminator may follow.
  if (after.rfind(" q", 0) != 0) return std::nullopt;
  return style;
}

std::string cursorStyleSequence(int style) { return "\x1b[" + std::to_string(style) + " q"; }

}  // namespace zo::platform::term
