/*
 * Checks the text line made for one daily record in two ways. A table of written-out lines fixes
 * the format by example, with its rounding, signs and overflow marks. Then many pseudo-random
 * records are compared with a plain reference that applies the display patterns one field at a
 * time, so a wrong shared pattern shows up only in the table.
 */
#include "zo/lister/record_line.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "test_name.h"
#include "zo/shared/numbers.h"

namespace zo::lister {
namespace {

struct LineCase {
  const char* name;
  double number;
  DailyRecord record;
  const char* line;
};

// 2.5, 1.125 and 1.375 are exact in a float, so they are true ties: they give 3, 1.13 and 1.38,
// and -1.125 gives -1.13.
const LineCase kLines[] = {
    {"ordinary_day",
     5,
     {950823, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f},
     "   5.  950823  1393   736   329.12   208.24    80.23    396.89"},
    {"values_below_one_get_a_leading_zero",
     12,
     {960102, 0, 7, .5f, .05f, 0, .25f},
     "  12.  960102     0     7     0.50     0.05     0.00      0.25"},
    {"halves_round_away_from_zero",
     1,
     {960103, 2.5f, 3.5f, 1.125f, 1.375f, -1.125f, 0.125f},
     "   1.  960103     3     4     1.13     1.38    -1.13      0.13"},
    {"a_negative_value_that_rounds_to_zero_has_no_sign",
     2,
     {960104, -0.4f, 1, -0.004f, 0, 0, 0},
     "   2.  960104     0     1     0.00     0.00     0.00      0.00"},
    {"ten_thousand_advancing_issues_overflow",
     9999,
     {960105, 10000, 123456, 12345.67f, 1, 2, 100000},
     "9999.  960105  %10000  %123456  %12345.67     1.00     2.00  %100000.00"},
    {"a_record_number_beyond_four_digits",
     12345,
     {1, 2, 3, 4, 5, 6, 7},
     "%12345.       1     2     3     4.00     5.00     6.00      7.00"},
};

class RecordLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordLineCases, MatchesTheWrittenLine) {
  const LineCase& c = GetParam();
  EXPECT_EQ(recordLine(c.number, c.record), c.line);
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordLineCases, ::testing::ValuesIn(kLines), test::nameBy(&LineCase::name));

TEST(RecordLine, IsSixtyTwoCharactersWhileEveryValueFits) {
  // The widths add up to 62: 5 for the number with its point, then 8, 6, 6, 9, 9, 9 and 10.
  EXPECT_EQ(recordLine(1, {991231, 9999, 9999, 9999.99f, 9999.99f, 9999.99f, 99999.99f}).size(), 62u);
  EXPECT_GT(recordLine(1, {991231, 10000, 1, 1, 1, 1, 1}).size(), 62u);
}

// The line is the record number and the fields, each exactly as the display patterns show
// them, for values of every kind: ordinary, huge, tiny, negative, not a number.
std::string lineByPatterns(double number, const DailyRecord& r) {
  std::string line = formatPattern(kNumberPattern, number) + ".";
  // The order must match kFieldPatterns, which also sets how many entries the loop reads.
  const float fields[] = {r.date, r.adv, r.dec, r.vol, r.upVol, r.downVol, r.oex};
  for (std::size_t i = 0; i < kFieldPatterns.size(); ++i) line += formatPattern(kFieldPatterns[i], fields[i]);
  return line;
}

TEST(RecordLine, AgreesWithTheDisplayPatternsForAnyValue) {
  // A fixed seed repeats the same values on each run with the same library.
  std::mt19937 random(20261221);
  std::uniform_int_distribution<std::uint32_t> anyBits;
  std::uniform_real_distribution<float> ordinary(-20000, 200000);
  std::uniform_int_distribution<int> hundredths(-2000000, 2000000);
  const auto value = [&](int kind) -> float {
    switch (kind) {
      case 0:
        return std::bit_cast<float>(anyBits(random));  // anything, NaN included
      case 1:
        return ordinary(random);  // most listings
      case 2:
        // Steps of 0.005: a draw of 225 gives 1.125.
        return static_cast<float>(hundredths(random)) / 200.0f;  // near halves of cents
      default:
        return static_cast<float>(hundredths(random)) / 1e6f;  // around zero
    }
  };
  for (int i = 0; i < 40000; ++i) {
    const int kind = i % 4;
    const DailyRecord record{value(kind), value(kind), value(kind), value(kind),
                             value(kind), value(kind), value(kind)};
    // Plain case numbers reach 39999, so record numbers past four digits are covered too.
    const double number = i % 7 == 0 ? static_cast<double>(value(kind)) : static_cast<double>(i);
    ASSERT_EQ(recordLine(number, record), lineByPatterns(number, record)) << "case " << i;
  }
}

}  // namespace
}  // namespace zo::lister
