/*
 * Pins down how text becomes a double, whether a float can hold a double, and how a double is
 * rounded to a whole number or a 16-bit item. Each rule is a table of rows run through one
 * parameterized test, so a new edge case is a new row, and the rows share no state. Two of the
 * tables name their cases after the tested text or value, and GoogleTest needs names unique within
 * a suite, so a row must not repeat another's input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "test_name.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

struct ParseCase {
  const char* text;
  double value;
  // False when anything but blanks follows the number: "12. " is true, "5 6" is false though its
  // value is still 5.
  bool wholeTextIsNumber;
};

class TextToNumber : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextToNumber, ReadsTheNumberTheTextBeginsWith) {
  const ParseCase& c = GetParam();
  // A text without a number gives 0, just as a written zero would, so only isNumber tells the two
  // apart.
  EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(isNumber(c.text), c.wholeTextIsNumber) << '"' << c.text << '"';
}

// D marks an exponent as E does: "2D2" is 2 times 100. An exponent mark without digits is not part
// of the number, so "1E+" gives 1 and the leftover "E+" counts as other text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToNumber,
    ::testing::Values(ParseCase{"30", 30, true}, ParseCase{"  8.5", 8.5, true}, ParseCase{".05", .05, true},
                      ParseCase{"-.5", -.5, true}, ParseCase{"+7", 7, true}, ParseCase{"12. ", 12, true},
                      ParseCase{"1E+07", 1e7, true}, ParseCase{"1.5e3", 1500, true},
                      ParseCase{"2D2", 200, true}, ParseCase{"3.333333E-03", 3.333333e-3, true},
                      ParseCase{"\t42", 42, true},
                      // a number followed by other text: the number, but not a whole number text
                      ParseCase{"12abc", 12, false}, ParseCase{"910805,120", 910805, false},
                      ParseCase{"5 6", 5, false}, ParseCase{"1E", 1, false}, ParseCase{"1E+", 1, false},
                      ParseCase{"7-", 7, false},
                      // no number at the start
                      ParseCase{"", 0, false}, ParseCase{"   ", 0, false}, ParseCase{"abc", 0, false},
                      ParseCase{".", 0, false}, ParseCase{"-", 0, false}, ParseCase{"E5", 0, false},
                      ParseCase{"x12", 0, false}),
    [](const ::testing::TestParamInfo<ParseCase>& caseInfo) {
      return test::spelledNameOf(caseInfo.param.text);
    });

struct FitCase {
  const char* name;
  double value;
  bool fits;
};

class FitsSingle : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitsSingle, SaysWhetherAFloatCanStandForTheNumber) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fitsSingle(c.value), c.fits) << c.value;
  EXPECT_EQ(fitsSingle(-c.value), c.fits) << -c.value;
}

// The midpoint between the largest float, 2^128 - 2^104, and 2^128 is a tie that rounds to even,
// which means to infinity, so it does not fit. Half the smallest subnormal ties to zero in the
// same way, and a nonzero number that becomes zero does not fit either. Dividing by 2.0 keeps that
// half a double; in float arithmetic it would already be zero, which fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitsSingle,
    ::testing::Values(FitCase{"zero", 0, true}, FitCase{"a_day", 930712, true},
                      FitCase{"largest_float", std::numeric_limits<float>::max(), true},
                      // typed as 3.4028235E+38, a little above the largest float, which it rounds to
                      FitCase{"rounds_to_the_largest", textToNumber("3.4028235E+38"), true},
                      FitCase{"half_a_step_above_the_largest", 3.4028235677973366e38, false},
                      FitCase{"overflow_1e39", 1e39, false},
                      FitCase{"double_overflow", std::numeric_limits<double>::infinity(), false},
                      FitCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), false},
                      FitCase{"smallest_normal", std::numeric_limits<float>::min(), true},
                      FitCase{"subnormal_1e_minus_40", 1e-40, true},
                      FitCase{"smallest_subnormal", std::numeric_limits<float>::denorm_min(), true},
                      FitCase{"rounds_to_zero_1e_minus_46", 1e-46, false},
                      FitCase{"half_the_smallest_subnormal", std::numeric_limits<float>::denorm_min() / 2.0, false}),
    [](const ::testing::TestParamInfo<FitCase>& caseInfo) { return std::string(caseInfo.param.name); });

struct RoundCase {
  double value;
  double rounded;
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
  // The cast is well defined only while the rounded values in the table stay within 16 bits;
  // values beyond belong in the clamping test below.
  EXPECT_EQ(toInt16(c.value), static_cast<std::int16_t>(c.rounded)) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEven,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{3.5, 4}, RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{2.4999, 2}, RoundCase{2.5001, 3},
                                           RoundCase{-2.6, -3}, RoundCase{20.5, 20}, RoundCase{21.5, 22},
                                           RoundCase{0, 0}, RoundCase{1250, 1250}),
                         [](const ::testing::TestParamInfo<RoundCase>& caseInfo) {
                           return test::numberNameOf(caseInfo.param.value);
                         });

TEST(ToInt16, ClampsToTheRangeOfASixteenBitItem) {
  EXPECT_EQ(toInt16(32767.4), 32767);
  // The tie would go to the even 32768, one beyond the range, so the clamp has to hold after
  // rounding too.
  EXPECT_EQ(toInt16(32767.5), 32767);
  EXPECT_EQ(toInt16(40000), 32767);
  EXPECT_EQ(toInt16(-32768), -32768);
  EXPECT_EQ(toInt16(-1e9), -32768);
  EXPECT_EQ(toInt16(std::numeric_limits<double>::infinity()), 32767);
  // NaN compares false with both limits, so clamping alone would not settle it; it is expected to
  // give 0.
  EXPECT_EQ(toInt16(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace zo
