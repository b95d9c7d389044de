/*
 * Tests formatPattern, which writes a number into a field drawn with '#' places and an optional
 * point. Two tables feed the same test: in the first the number fits and the result is as long as
 * the pattern; in the second it does not fit, and a '%' followed by the number in full makes the
 * result longer than the pattern.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "test_name.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

struct PatternCase {
  const char* pattern;
  double value;
  const char* expected;
};

class NumberPattern : public ::testing::TestWithParam<PatternCase> {};

std::string patternCaseName(const ::testing::TestParamInfo<PatternCase>& caseInfo) {
  // Patterns and values both recur in the tables, so only the two together give each case a name
  // of its own.
  return test::spelledNameOf(caseInfo.param.pattern) + "_of_" + test::numberNameOf(caseInfo.param.value);
}

TEST_P(NumberPattern, FormatsAsTheFieldShowsIt) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(formatPattern(c.pattern, c.value), c.expected) << '"' << c.pattern << "\" " << c.value;
}

// Rounding comes before the choice of sign and the check for room. With "###.#", 99.95 becomes
// 100.0 and still fills the field exactly. With "#.##", the minus of -0.5 uses up the single '#',
// which leaves no room for the zero: "-.50".
INSTANTIATE_TEST_SUITE_P(
    Fits, NumberPattern,
    ::testing::Values(
        // right-aligned, rounded to the pattern's decimals, halves away from zero
        PatternCase{"####.##", 12.5, "  12.50"}, PatternCase{"####.##", 969.15f, " 969.15"},
        PatternCase{"####.##", 1.005, "   1.00"},  // 1.005 is 1.00499... in binary
        PatternCase{"####.##", 0.125, "   0.13"}, PatternCase{"####", 2.5, "   3"},
        PatternCase{"####", 1234.4, "1234"}, PatternCase{"###.#", 99.94, " 99.9"},
        PatternCase{"###.#", 99.95, "100.0"}, PatternCase{"######.###", 3.14159, "     3.142"},
        PatternCase{"######", 910805, "910805"},
        // a minus sign takes one '#'
        PatternCase{"###.##", -12.346, "-12.35"}, PatternCase{"####.#", -5, "  -5.0"},
        PatternCase{"####", -999, "-999"},
        // a zero before the point when there is room, none when there is not
        PatternCase{"####.##", 0.5, "   0.50"}, PatternCase{"#.##", 0.5, "0.50"},
        PatternCase{"#.##", -0.5, "-.50"}, PatternCase{".##", 0.5, ".50"}, PatternCase{"####", 0.3, "   0"},
        PatternCase{"###.#", 0, "  0.0"},
        // a value that rounds to zero carries no sign
        PatternCase{"###.##", -0.001, "  0.00"}, PatternCase{"####", -0.3, "   0"},
        // other characters stand as they are
        PatternCase{"  ####", 1500, "  1500"}, PatternCase{"  ######", 910805, "  910805"},
        PatternCase{"  ####.##", 123.456, "   123.46"}, PatternCase{"  #####.##", 350.25, "    350.25"},
        PatternCase{"#####  ", 42, "   42  "}, PatternCase{"###### ", 910805, "910805 "},
        PatternCase{"##.##%", 5.25, " 5.25%"}, PatternCase{"no digits", 5, "no digits"}),
    patternCaseName);

// Blanks in front of the pattern stay in front of the '%', and the decimals are still rounded to
// the pattern: 123456.789 in "  ####.##" gives "  %123456.79". 999.96 has three digits before the
// point but overflows "###.#", because it rounds to 1000.0. ".##" has no '#' to give to a minus
// sign. NaN is marked as well, although its three letters would fit in four places.
INSTANTIATE_TEST_SUITE_P(
    Overflow, NumberPattern,
    ::testing::Values(PatternCase{"  ####", 12345, "  %12345"}, PatternCase{"##", 123, "%123"},
                      PatternCase{"##.#", 123.45, "%123.5"}, PatternCase{"###.#", 999.96, "%1000.0"},
                      PatternCase{"###", -123, "%-123"}, PatternCase{"  ####.##", 123456.789, "  %123456.79"},
                      PatternCase{".##", -0.5, "%-.50"}, PatternCase{"####", 1e12, "%1000000000000"},
                      PatternCase{"####", std::numeric_limits<double>::quiet_NaN(), "%NaN"}),
    patternCaseName);

}  // namespace
}  // namespace zo
