/*
 * Tests how a float is written as text and whether that text gives the number back. One table
 * drives the seven-digit free format in its three forms, which share the same characters and
 * differ only in the blanks around them. A second table drives the shortest plain decimal that
 * reads back as the identical float. Between them, one test sends free-format text through
 * textToNumber and allows a small error, because seven digits do not tell every float from its
 * neighbour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "test_name.h"
#include "zo/shared/numbers.h"

namespace zo {
namespace {

struct FreeCase {
  float value;
  const char* settings;  // the form without blanks; item and text add them around it
};

class FreeFormat : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeFormat, SettingsTextAndItemForms) {
  const FreeCase& c = GetParam();
  const std::string bare = c.settings;
  // The minus sign takes the place of the leading blank: 30 gives " 30" and " 30 ", but -3 gives
  // "-3" and "-3 ". A row's settings must not be empty, as front() needs a first character.
  const bool negative = bare.front() == '-';
  EXPECT_EQ(freeFormatSettings(c.value), bare);
  EXPECT_EQ(freeFormatText(c.value), (negative ? "" : " ") + bare);
  EXPECT_EQ(freeFormatItem(c.value), (negative ? "" : " ") + bare + " ");
}

// The form depends on the places needed after rounding to seven digits. 1.0f / 300.0f would need
// nine places after the point and takes an exponent, while .0000001 needs exactly seven and stays
// plain. Of the two half-way rows, 12345665 is the one that tells the rules apart: rounding to
// even would give 1.234566E+07.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeFormat,
    ::testing::Values(
        // whole numbers
        FreeCase{0.0f, "0"}, FreeCase{-0.0f, "0"}, FreeCase{30.0f, "30"}, FreeCase{1250.0f, "1250"},
        FreeCase{-3.0f, "-3"}, FreeCase{910805.0f, "910805"}, FreeCase{1000000.0f, "1000000"},
        // fractions, no zero before the point
        FreeCase{8.5f, "8.5"}, FreeCase{.05f, ".05"}, FreeCase{.6f, ".6"}, FreeCase{-.5f, "-.5"},
        FreeCase{969.15f, "969.15"}, FreeCase{20.5f, "20.5"}, FreeCase{.0000001f, ".0000001"},
        // the seven-digit limits
        FreeCase{1234567.0f, "1234567"}, FreeCase{9999999.0f, "9999999"}, FreeCase{.1234567f, ".1234567"},
        FreeCase{1.0f / 3.0f, ".3333333"}, FreeCase{2.0f / 3.0f, ".6666667"},
        FreeCase{-2.0f / 3.0f, "-.6666667"}, FreeCase{123.45678f, "123.4568"}, FreeCase{.1f + .2f, ".3"},
        // beyond seven digits before the point: exponent form
        FreeCase{12345678.0f, "1.234568E+07"}, FreeCase{1e7f, "1E+07"}, FreeCase{-1e7f, "-1E+07"},
        FreeCase{99999999.0f, "1E+08"}, FreeCase{3.4e38f, "3.4E+38"},
        // more than seven places after the point: exponent form
        FreeCase{1e-8f, "1E-08"}, FreeCase{1.0f / 300.0f, "3.333333E-03"},
        FreeCase{-.00001234567f, "-1.234567E-05"}, FreeCase{1e-45f, "1.401298E-45"},
        // a float exactly half way at the eighth digit rounds away from zero
        FreeCase{16777215.0f, "1.677722E+07"}, FreeCase{12345665.0f, "1.234567E+07"}),
    [](const ::testing::TestParamInfo<FreeCase>& caseInfo) {
      // The test runner wants unique names of letters, digits and underscores, so 0.0f and -0.0f
      // need different names although they compare equal.
      return test::numberNameOf(caseInfo.param.value);
    });

TEST(FreeFormatOddValues, NotANumberAndInfinityAreNamed) {
  EXPECT_EQ(freeFormatSettings(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(freeFormatText(std::numeric_limits<float>::infinity()), " Inf");
  EXPECT_EQ(freeFormatItem(-std::numeric_limits<float>::infinity()), "-Inf ");
}

TEST(FreeFormatReadBack, SettingsFormReadsBackWithinSevenDigits) {
  for (float v : {30.0f, 8.5f, .05f, .6f, 1.0f / 3.0f, 12345678.0f, 1e-8f, -123.456f, 7e-30f}) {
    const double back = textToNumber(freeFormatSettings(v));
    // The tolerance grows with the value, since a fixed one would let 7e-30 pass even if it were
    // read as zero. Rounding to seven digits is off by at most 5e-7 of the value.
    EXPECT_NEAR(back, v, std::fabs(v) * 5e-7) << freeFormatSettings(v);
  }
}

struct RoundTripCase {
  float value;
  const char* text;
};

class ShortestRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ShortestRoundTrip, PlainDecimalThatReadsBackExactly) {
  const RoundTripCase& c = GetParam();
  const std::string text = shortestRoundTrip(c.value);
  EXPECT_EQ(text, c.text);
  // strtof rounds straight to float, so exact equality can be asked for. One third needs the eight
  // digits 0.33333334; .3333333 would read back as a different float.
  EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value);
}

// Unlike the free format, this form keeps the zero before the point and has no exponent even for
// 1e10.
INSTANTIATE_TEST_SUITE_P(Cases, ShortestRoundTrip,
                         ::testing::Values(RoundTripCase{1192.0f, "1192"}, RoundTripCase{969.15f, "969.15"},
                                           RoundTripCase{.05f, "0.05"}, RoundTripCase{-2.5f, "-2.5"},
                                           RoundTripCase{1.0f / 3.0f, "0.33333334"},
                                           RoundTripCase{16777215.0f, "16777215"},
                                           RoundTripCase{1e10f, "10000000000"}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& caseInfo) {
                           return test::spelledNameOf(caseInfo.param.text);
                         });

}  // namespace
}  // namespace zo
