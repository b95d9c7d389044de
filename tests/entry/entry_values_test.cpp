// The typed day: the record number's check, the split of an entry line and its values.
#include "zo/keyin/entry_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zo::keyin {
namespace {

using Items = std::array<std::string, kEntryValues>;

// A file of 2125 records accepts 1 to 2125 to change a record and 2126 to append one. An empty
// file accepts only 1. Zero is no error but the way to start over.
TEST(RecordNumberCheck, TakesWholeNumbersFromOneToOneBeyondTheLastRecord) {
  struct Case {
    float typed;
    std::int64_t count;
    RecordNumberCheck expected;
  };
  // Infinity has to be refused as it stands, because converting it to an integer is undefined in
  // C++.
  const float infinity = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0, 2125, RecordNumberCheck::StartOver},      {1, 2125, RecordNumberCheck::Valid},
      {2125, 2125, RecordNumberCheck::Valid},       {2126, 2125, RecordNumberCheck::Valid},
      {2127, 2125, RecordNumberCheck::Refused},     {-1, 2125, RecordNumberCheck::Refused},
      {12.5f, 2125, RecordNumberCheck::Refused},    {0.5f, 2125, RecordNumberCheck::Refused},
      {infinity, 2125, RecordNumberCheck::Refused}, {1, 0, RecordNumberCheck::Valid},
      {2, 0, RecordNumberCheck::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(checkRecordNumber(c.typed, c.count), c.expected) << c.typed;
}

TEST(EntryLine, EverySeparatorGivesTheSameSevenValues) {
  const DailyRecord expected{930712, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f};
  // Blanks around a comma belong to one separator, and two commas in a row add no empty item,
  // unlike in a one-day download.
  const char* const lines[] = {
      "930712,1393,736,329.12,208.24,80.23,396.89",
      "930712 1393 736 329.12 208.24 80.23 396.89",
      "930712, 1393, 736, 329.12, 208.24, 80.23, 396.89",
      "  930712 ,1393 , 736,,329.12  208.24,80.23 396.89  ",
      "930712\t1393\t736\t329.12\t208.24\t80.23\t396.89",
      "\"930712\",\"1393\",\"736\",\"329.12\",\"208.24\",\"80.23\",\"396.89\"",
  };
  for (const char* typed : lines) {
    Items items;
    std::string line = typed;
    // Pads the line with blanks to the full length of the entry field. The trailing blanks must
    // not count as an eighth item.
    line.resize(kEntryLineLength, ' ');
    EXPECT_EQ(splitEntryLine(line, items), 7u) << typed;
    EXPECT_EQ(entryValues(items), expected) << typed;
  }
}

TEST(EntryLine, ACommaNeverGroupsThousands) {
  Items items;
  EXPECT_EQ(splitEntryLine("1,393", items), 2u);
  EXPECT_EQ(items[0], "1");
  EXPECT_EQ(items[1], "393");
}

// The split overwrites only the items it finds. Six values leave the seventh at 396.89, and a
// blank line returns 0 and changes nothing, so callers must pass the same array again to keep
// earlier values.
TEST(EntryLine, AShorterLineKeepsTheLaterItemsOfTheLineBefore) {
  Items items;
  splitEntryLine("930712,1393,736,329.12,208.24,80.23,396.89", items);
  EXPECT_EQ(splitEntryLine("930713 1400 700 300 200 90", items), 6u);
  EXPECT_EQ(entryValues(items), (DailyRecord{930713, 1400, 700, 300, 200, 90, 396.89f}));
  EXPECT_EQ(splitEntryLine(std::string(kEntryLineLength, ' '), items), 0u);
  EXPECT_EQ(items[0], "930713");
}

TEST(EntryLine, AnEighthValueStopsTheSplitAfterTheSeventhItem) {
  Items items;
  // Nine values give 8, not 9: the count stops at the first value too many, which is enough to
  // tell a caller that the line is too long.
  EXPECT_EQ(splitEntryLine("1 2 3 4 5 6 7 8 9", items), 8u);
  EXPECT_EQ(items[6], "7");
}

TEST(EntryLine, EmptyAndNonNumericItemsAreZero) {
  // The items stand in record order, date first. 1E+40 is beyond the range of a float and becomes
  // infinity rather than zero, and D works as an exponent letter, so 2D2 is 200.
  const Items items = {"930712", "abc", "", "-5", "1E+40", "2D2", ".5"};
  const DailyRecord values = entryValues(items);
  EXPECT_EQ(values.adv, 0.0f);
  EXPECT_EQ(values.dec, 0.0f);
  EXPECT_EQ(values.vol, -5.0f);
  EXPECT_TRUE(std::isinf(values.upVol));
  EXPECT_EQ(values.downVol, 200.0f);
  EXPECT_EQ(values.oex, 0.5f);
}

TEST(EntryLine, TheSecondCheckShowsFreeFormatTextsJoinedByTwoBlanks) {
  // Each number brings its own sign position, a blank or a minus. With the two joining blanks that
  // makes three before 1393 but two before -2, and 0.5 loses its leading zero.
  EXPECT_EQ(entryValuesText({930712, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f}),
            " 930712   1393   736   329.12   208.24   80.23   396.89");
  EXPECT_EQ(entryValuesText({1, -2, 0.5f, 0, 0, 0, 0}), " 1  -2   .5   0   0   0   0");
}

}  // namespace
}  // namespace zo::keyin
