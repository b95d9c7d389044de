#pragma once
// The suite's number conventions, used by every screen and file that shows or stores a number.

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

// Free format of a single-precision value: at most seven significant digits, no zero before
// the point below 1, no point for a whole number, exponent form past seven digits before
// the point.
std::string freeFormatItem(float value);      // " 12 ", "-3.5 ": as a number is printed
std::string freeFormatText(float value);      // " 12", "-3.5": as a number is joined into text
std::string freeFormatSettings(float value);  // "12", "-3.5", ".05": as settings files hold it

// A numeric display pattern such as "####.##" or "  ####": rounded to the pattern's decimals,
// right-aligned, other characters kept; a value too wide is written in full after "%".
std::string formatPattern(std::string_view pattern, double value);

// The number a text begins with, leading blanks skipped; 0 if it does not begin with one.
double textToNumber(std::string_view text);
// True if the whole text (blanks around it allowed) is one number.
bool isNumber(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);
// The same into a 16-bit integer item; values outside its range are clamped.
std::int16_t toInt16(double value);

// The shortest decimal text that reads back to the same single-precision value
// (for CSV files, where exactness matters more than the screen's seven digits).
std::string shortestRoundTrip(float value);

}  // namespace zo
