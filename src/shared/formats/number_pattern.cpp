// Numeric display patterns such as "####.##" or "  ####".

#include "zo/shared/number_pattern.h"

#include <cmath>
#include <string>
#include <string_view>

#include "decimal_digits.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

// The value as the field shows it, without padding; empty if it does not fit, `full` then
// the whole text written after "%".
std::string fieldText(const DisplayPattern& field, double value, std::string& full) {
  if (!std::isfinite(value)) {
    full = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    return {};
  }
  const detail::FixedDigits rounded = detail::roundToDecimals(value, field.decimals());
  // A value that rounds to zero shows no sign: "-0.00" would claim a negative amount.
  const std::string sign = value < 0 && !rounded.isZero() ? "-" : "";
  const std::string tail = field.hasPoint() ? "." + rounded.fraction : "";
  const auto room = static_cast<std::size_t>(field.wholePlaces());
  std::string whole = sign + rounded.whole;
  if (rounded.whole == "0" && field.hasPoint() && whole.size() > room) whole = sign;
  full = whole + tail;
  return whole.size() <= room ? std::string(room - whole.size(), ' ') + full : std::string{};
}

void appendExactly(std::string& out, const DisplayPattern& pattern, double value) {
  if (!pattern.hasField()) {
    out += pattern.text();
    return;
  }
  std::string full;
  std::string text = fieldText(pattern, value, full);
  if (text.empty()) text = "%" + full;
  out += pattern.before();
  out += text;
  out += pattern.after();
}

// Beyond this the digits no longer fit the integer arithmetic below.
constexpr double kLargestQuick = 1e15;

// The field of `pattern` with `Decimals` places after the point (a constant, so that the
// divisions below are cheap), as appendExactly writes it, for a value of single precision.
template <int Decimals>
void appendQuickly(std::string& out, const DisplayPattern& pattern, double value) {
  constexpr std::uint64_t kUnit = number_field::powerOfTen(Decimals);
  // A single-precision value (24 significant bits) scaled is exact in double, and adding a
  // half before cutting the fraction off rounds the true value, halves away from zero.
  const auto scaled = static_cast<std::uint64_t>(std::fabs(value) * static_cast<double>(kUnit) + 0.5);
  const std::uint64_t whole = scaled / kUnit;
  const auto room = static_cast<std::size_t>(pattern.wholePlaces());
  // A value that rounds to zero shows no minus sign; a lone 0 before the point is left out
  // when it has no room.
  const bool minus = value < 0 && scaled != 0;
  const std::size_t digits =
      whole != 0 || !pattern.hasPoint() || (minus ? 2u : 1u) <= room ? number_field::digitCount(whole) : 0;
  const std::size_t wholeLength = (minus ? 1 : 0) + digits;

  // "%", a sign, up to sixteen digits, the point and the decimals: far less than this.
  char field[48];
  char* at = field;
  const std::size_t blanks = wholeLength <= room ? room - wholeLength : 0;
  out += pattern.before();
  if (wholeLength > room) *at++ = '%';
  if (minus) *at++ = '-';
  at += digits;
  if (digits != 0) number_field::putDigits(at, whole);
  if constexpr (Decimals > 0) {
    *at++ = '.';
    at += Decimals;
    char* digit = at;
    for (std::uint64_t rest = scaled % kUnit, n = 0; n < Decimals; ++n, rest /= 10)
      *--digit = static_cast<char>('0' + rest % 10);
  } else if (pattern.hasPoint()) {
    *at++ = '.';
  }
  out.append(blanks, ' ');
  out.append(field, static_cast<std::size_t>(at - field));
  out += pattern.after();
}

}  // namespace

void DisplayPattern::appendTo(std::string& out, double value) const {
  // The quick way for what the suite's files hold, single-precision values of sensible size;
  // the exact decimal digits for everything else.
  const bool quick = hasField_ && std::isfinite(value) && std::fabs(value) < kLargestQuick &&
                     static_cast<double>(static_cast<float>(value)) == value;
  switch (quick ? decimals_ : -1) {
    case 0:
      appendQuickly<0>(out, *this, value);
      return;
    case 1:
      appendQuickly<1>(out, *this, value);
      return;
    case 2:
      appendQuickly<2>(out, *this, value);
      return;
    case 3:
      appendQuickly<3>(out, *this, value);
      return;
    default:
      appendExactly(out, *this, value);
  }
}

std::string DisplayPattern::format(double value) const {
  std::string text;
  appendTo(text, value);
  return text;
}

std::string formatPattern(std::string_view pattern, double value) {
  return DisplayPattern(pattern).format(value);
}

std::string formatPatternExactly(std::string_view pattern, double value) {
  std::string text;
  appendExactly(text, DisplayPattern(pattern), value);
  return text;
}

}  // namespace zo
