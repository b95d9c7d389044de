/*
 * Checks the way a record becomes an editable line and back. recordText writes the seven values,
 * splitRecordText cuts the edited line into items, and valuesFromItems combines these with the
 * stored record. An item that still reads as shown keeps the stored bits, and a changed one is
 * read as a number. Both are needed because the displayed text holds only seven digits.
 */
#include "zo/amendr/record_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "test_name.h"

namespace zo::amendr {
namespace {

// Two values whose seven-digit text reads back as another single-precision number.
const DailyRecord kStored{950823, 2125, 987, 1234.5678f, 208.24f, 12345679.0f, -396.89f};

// Comparing the encoded bytes is stricter than comparing floats, for which 0 and -0 are equal.
bool sameBits(const DailyRecord& a, const DailyRecord& b) { return encodeRecord(a) == encodeRecord(b); }

TEST(RecordText, JoinsTheFreeFormatTextsWithCommas) {
  // A minus sign takes the place of the leading blank, so no blank follows the comma before
  // -396.89.
  EXPECT_EQ(recordText(kStored), " 950823, 2125, 987, 1234.568, 208.24, 1.234568E+07,-396.89");
  EXPECT_EQ(recordText({950823, 0.5f, 0, 0, 0, 0, 0}), " 950823, .5, 0, 0, 0, 0, 0");
}

TEST(RecordText, TheLineAsShownGivesBackTheStoredBits) {
  const std::optional<DailyRecord> values = valuesFromItems(splitRecordText(recordText(kStored)), kStored);
  ASSERT_TRUE(values);
  EXPECT_TRUE(sameBits(*values, kStored));
  // Read back as numbers, the two would change.
  EXPECT_NE(static_cast<float>(std::stod("1234.568")), kStored.vol);
  // The text stands for 12345680, one more than the stored 12345679.
  EXPECT_NE(static_cast<float>(std::stod("1.234568E+07")), kStored.downVol);
}

struct LineCase {
  const char* name;
  const char* line;
};

// One value changed (2125 to 2126), the others as shown, between separators of every kind.
const LineCase kLines[] = {
    {"commas", " 950823, 2126, 987, 1234.568, 208.24, 1.234568E+07,-396.89"},
    {"blanks_only", "950823 2126 987 1234.568 208.24 1.234568E+07 -396.89"},
    {"commas_and_blanks", "  950823 ,2126,, 987 , 1234.568,208.24 , 1.234568E+07 , -396.89   "},
    {"quoted_items", "\"950823\",\"2126\",987,\"1234.568\" 208.24,\"1.234568E+07\",-396.89"},
    {"tabs", "950823\t2126\t987\t1234.568\t208.24\t1.234568E+07\t-396.89"},
    {"items_after_the_seventh_are_not_used", "950823 2126 987 1234.568 208.24 1.234568E+07 -396.89 55 66"},
};

class SeparatorCases : public ::testing::TestWithParam<LineCase> {};

// Only 2126 differs from the text of its stored value and is read anew. The other six must match
// their text whatever separates them, or the two rounded values would lose bits.
TEST_P(SeparatorCases, GiveTheSameValues) {
  const std::optional<DailyRecord> values = valuesFromItems(splitRecordText(GetParam().line), kStored);
  ASSERT_TRUE(values);
  DailyRecord expected = kStored;
  expected.adv = 2126;
  EXPECT_TRUE(sameBits(*values, expected));
}

INSTANTIATE_TEST_SUITE_P(Lines, SeparatorCases, ::testing::ValuesIn(kLines), test::nameBy(&LineCase::name));

TEST(RecordText, SplitsAsTheTokenSplitterDoes) {
  // Two commas in a row yield no empty item, so leaving a value out moves the later ones forward
  // instead of counting as zero.
  EXPECT_EQ(splitRecordText(" 950823, 2125,,987"), (std::vector<std::string>{"950823", "2125", "987"}));
  EXPECT_TRUE(splitRecordText("").empty());
  EXPECT_TRUE(splitRecordText(" ,\t\"").empty());
}

TEST(RecordText, FewerThanSevenItemsGiveNoValues) {
  EXPECT_FALSE(valuesFromItems({"1", "2", "3", "4", "5", "6"}, kStored));
  EXPECT_FALSE(valuesFromItems({}, kStored));
}

TEST(RecordText, ChangedItemsAreReadAsNumbers) {
  const std::optional<DailyRecord> values =
      valuesFromItems({"960101", "abc", "12x", "-0.5", "1e39", "-1e39", "2D2"}, kStored);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->date, 960101);
  EXPECT_EQ(values->adv, 0);  // text that is no number
  EXPECT_EQ(values->dec, 12);
  EXPECT_EQ(values->vol, -0.5f);
  EXPECT_TRUE(std::isinf(values->upVol) && values->upVol > 0);  // beyond single precision
  EXPECT_TRUE(std::isinf(values->downVol) && values->downVol < 0);
  EXPECT_EQ(values->oex, 200);
}

}  // namespace
}  // namespace zo::amendr
