#include "zo/shared/number_pattern.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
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

// The quick way the patterns write a single-precision value is the exact way's result for
// values of every kind: ordinary, near halves, around zero, huge, negative, not a number.
TEST(DisplayPattern, TheQuickWayWritesWhatTheExactDigitsSay) {
  std::mt19937 random(20270103);
  std::uniform_int_distribution<std::uint32_t> anyBits;
  std::uniform_real_distribution<float> ordinary(-200000, 200000);
  std::uniform_int_distribution<int> steps(-2000000, 2000000);
  const auto value = [&](int kind) -> double {
    switch (kind) {
      case 0:
        return std::bit_cast<float>(anyBits(random));  // anything, NaN included
      case 1:
        return ordinary(random);
      case 2:
        return static_cast<float>(steps(random)) / 200.0f;  // near halves of cents
      case 3:
        return static_cast<float>(steps(random)) / 2000.0f;  // near halves of tenths of cents
      case 4:
        return static_cast<float>(steps(random)) * 1e7f;  // near the end of the quick way
      default:
        return static_cast<float>(steps(random)) / 1e6f;  // around zero
    }
  };
  const char* const patterns[] = {"####", "  ######", "#####  ", "###.#",     "  ####.##", "#.##",
                                  ".##",  "##.##%",   "###.###", "######.##", "##",        "no digits"};
  for (int i = 0; i < 60000; ++i) {
    const double v = value(i % 6);
    for (const char* pattern : patterns)
      ASSERT_EQ(formatPattern(pattern, v), formatPatternExactly(pattern, v)) << '"' << pattern << "\" " << v;
  }
}

// A pattern read once writes what formatPattern writes, after whatever `out` holds.
TEST(DisplayPattern, APatternReadOnceAddsToTheText) {
  constexpr DisplayPattern kVolume("  ####.##");
  static_assert(kVolume.wholePlaces() == 4 && kVolume.decimals() == 2 && kVolume.before() == "  ");
  std::string out = "vol:";
  kVolume.appendTo(out, 329.125f);
  kVolume.appendTo(out, -0.004f);
  kVolume.appendTo(out, 12345.5f);
  EXPECT_EQ(out, "vol:   329.13     0.00  %12345.50");
}

}  // namespace
}  // namespace zo
