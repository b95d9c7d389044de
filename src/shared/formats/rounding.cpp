// Whole-number rounding with halves to the even neighbour.

#include <cmath>
#include <cstdint>
#include <limits>

#include "zo/shared/numbers.h"

namespace zo {

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double nearest = std::round(value);  // halves away from zero
  // Only an exact half can need correcting: 2.5 rounds to 3, which is odd, and steps back to 2,
  // while 3.5 gives 4 and stays.
  if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(nearest, 2.0) != 0) {
    return nearest - std::copysign(1.0, value);
  }
  return nearest;
}

std::int16_t toInt16(double value) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double rounded = roundHalfEven(value);
  constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
  // Clamping comes before the cast, so 40000 or infinity gives 32767.
  if (rounded <= kLowest) return std::numeric_limits<std::int16_t>::min();
  if (rounded >= kHighest) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(rounded);
}

}  // namespace zo
