#pragma once
// The check behind the console's numeric line input: a typed line must hold exactly the
// asked-for count of numbers, separated by commas.

#include <optional>
#include <string_view>
#include <vector>

namespace zo::platform {

// A decimal number as typed: blanks around it, an optional sign, digits with at most one
// point (at least one digit), and an optional exponent (E or D, optional sign, digits).
std::optional<float> parseTypedNumber(std::string_view item);

// The numbers of a line split at commas, or nothing when the count differs or any item is
// not a number. A blank item counts as 0, and a blank line as `count` zeros.
std::optional<std::vector<float>> parseNumberList(std::string_view line, int count);

}  // namespace zo::platform
