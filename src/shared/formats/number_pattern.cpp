// Numeric display patterns such as "####.##" or "  ####".

#include <cmath>
#include <string>
#include <string_view>

#include "decimal_digits.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

// The number field of a pattern: the first run of '#' (with at most one '.') that holds a '#'.
struct Field {
  std::size_t begin = 0;
  std::size_t end = 0;
  int wholePlaces = 0;  // '#' before the point, the sign included
  int decimals = 0;     // '#' after the point
  bool hasPoint = false;
};

bool findField(std::string_view pattern, Field& field) {
  for (std::size_t start = 0; start < pattern.size(); ++start) {
    if (pattern[start] != '#' && pattern[start] != '.') continue;
    Field candidate;
    candidate.begin = start;
    std::size_t i = start;
    for (; i < pattern.size(); ++i) {
      if (pattern[i] == '#') {
        ++(candidate.hasPoint ? candidate.decimals : candidate.wholePlaces);
      } else if (pattern[i] == '.' && !candidate.hasPoint) {
        candidate.hasPoint = true;
      } else {
        break;
      }
    }
    candidate.end = i;
    if (candidate.wholePlaces + candidate.decimals > 0) {
      field = candidate;
      return true;
    }
    start = i - 1;
  }
  return false;
}

// The value as the field shows it, without padding; empty if it does not fit.
std::string fieldText(const Field& field, double value, std::string& full) {
  if (!std::isfinite(value)) {
    full = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    return {};
  }
  const detail::FixedDigits rounded = detail::roundToDecimals(value, field.decimals);
  // A value that rounds to zero shows no sign: "-0.00" would claim a negative amount.
  const std::string sign = value < 0 && !rounded.isZero() ? "-" : "";
  const std::string tail = field.hasPoint ? "." + rounded.fraction : "";
  const auto room = static_cast<std::size_t>(field.wholePlaces);
  std::string whole = sign + rounded.whole;
  if (rounded.whole == "0" && field.hasPoint && whole.size() > room) whole = sign;
  full = whole + tail;
  return whole.size() <= room ? std::string(room - whole.size(), ' ') + full : std::string{};
}

}  // namespace

std::string formatPattern(std::string_view pattern, double value) {
  Field field;
  if (!findField(pattern, field)) return std::string(pattern);
  std::string full;
  std::string text = fieldText(field, value, full);
  if (text.empty()) text = "%" + full;
  return std::string(pattern.substr(0, field.begin)) + text + std::string(pattern.substr(field.end));
}

}  // namespace zo
