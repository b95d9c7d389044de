#pragma once
// The suite's number conventions, used by every screen and file that shows or stores a number.

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

// Free format of a single-precision value: the value rounded to seven significant digits
// (halves away from zero, on the float's exact value), trailing zeros dropped; no zero before
// the point below 1 (".05"), no point for a whole number ("30"). Exponent form ("1.234568E+07",
// "1E+07", "3.333333E-03": mantissa without trailing zeros, sign and at least two exponent
// digits) when the fixed form would need more than seven digits before the point, or more
// than seven digits after it (leading zeros included: .0000001 stays fixed, 1E-08 does not).
// -0 shows as 0; NaN and infinities show as "NaN" and "Inf".
std::string freeFormatItem(float value);      // " 12 ", "-3.5 ": as a number is printed
std::string freeFormatText(float value);      // " 12", "-3.5": as a number is joined into text
std::string freeFormatSettings(float value);  // "12", "-3.5", ".05": as settings files hold it

// A numeric display pattern such as "####.##" or "  ####". The field is the first run of '#'
// with at most one '.'; everything else is written as it stands. The value is rounded to the
// '#' after the point (halves away from zero) and right-aligned; a minus sign takes one '#';
// a value below 1 gets a 0 before the point when there is room; a value that rounds to zero
// shows no minus. A value too wide is written in full after "%" ("%123.5" for "##.#"), the
// rest of the pattern around it unchanged. A pattern written many times is read once as a
// DisplayPattern (number_pattern.h).
std::string formatPattern(std::string_view pattern, double value);

// The number a text begins with, leading blanks and tabs skipped; 0 if it does not begin with
// one. A number is [+|-] digits [. digits] [E|D [+|-] digits], with at least one digit before
// the exponent ("-.5", "1E+07", "2D2"); an exponent letter without digits is not part of it.
double textToNumber(std::string_view text);
// True if the whole text (blanks around it allowed) is one number.
bool isNumber(std::string_view text);
// True if a single-precision value (what every file of the suite holds) can stand for the
// number: it does not overflow to an infinity, and it is 0 only if the number is 0. A typed
// value that does not fit is refused, never stored as an infinity or as 0.
bool fitsSingle(double value);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);
// The same into a 16-bit integer item; values outside its range are clamped.
std::int16_t toInt16(double value);

// The shortest decimal text that reads back to the same single-precision value
// (for CSV files, where exactness matters more than the screen's seven digits).
std::string shortestRoundTrip(float value);

}  // namespace zo
