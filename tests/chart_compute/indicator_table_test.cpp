// The letter table: every indicator of the menu once, found by either case.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zo/chart/indicators.h"

namespace zo::test {
namespace {

using namespace zo::chart;

// Pins the table's order as well as its content, since row k is compared with table entry k. A new
// indicator needs its row at the same position here.
TEST(IndicatorTable, LettersMenuTextsLabelsAndPeriods) {
  struct Row {
    char key;
    const char* menuText;
    const char* label;
    PeriodsDefault periods;
  };
  const Row rows[] = {
      {'A', "MO #1", "MO#1", PeriodsDefault::HalfShortAverage},
      {'B', "AD-LINE", "AD-LINE", PeriodsDefault::None},
      {'C', "QV LINE ENVELOPE", "QV LINE", PeriodsDefault::None},
      {'D', "VOLUME", "AVE.VOL", PeriodsDefault::HalfShortAverage},
      {'E', "MC CLELLAN OSCILLATOR", "MC OSC", PeriodsDefault::None},
      {'F', "SUMMATION INDEX", "SUM. IND", PeriodsDefault::None},
      {'G', "TRIN", "TRIN", PeriodsDefault::ShortAverage},
      {'H', "MACD", "MACD", PeriodsDefault::None},
      {'I', "RSI", "RSI", PeriodsDefault::LongAverage},
      {'J', "STOCHASTICS", "STO", PeriodsDefault::LongAverage},
      {'K', "RATE OF CHANGE", "R OF C", PeriodsDefault::LongAverage},
      {'L', "DETREND OSC.", "DTO", PeriodsDefault::LongAverage},
      {'M', "QV OSC.", "QV OSC", PeriodsDefault::LongAverage},
      {'O', "A-D DIFF. INDEX", "AD DIFF", PeriodsDefault::ShortAverage},
      {'P', "U-D DIFF. INDEX", "UD DIFF", PeriodsDefault::ShortAverage},
      {'Q', "VOL. OSC.", "VOL.OSC.", PeriodsDefault::None},
      {'V', "UP AND DOWN VOL.", "U&D VOL", PeriodsDefault::LongAverage},
      {'W', "MODIFIED OBV", "MOBV", PeriodsDefault::None},
  };
  // An assertion, not an expectation: the loop indexes the table by row number and must not start
  // if the sizes differ.
  ASSERT_EQ(indicatorTable().size(), std::size(rows));
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    const IndicatorInfo& info = indicatorTable()[k];
    EXPECT_EQ(info.key, rows[k].key);
    EXPECT_EQ(info.menuText, rows[k].menuText);
    EXPECT_EQ(info.label, rows[k].label);
    EXPECT_EQ(info.periodsDefault, rows[k].periods);
    // C alone takes a percentage, and L alone has the short average length added to its label, as
    // in "DTO 3".
    EXPECT_EQ(info.asksPercent, info.key == 'C');
    EXPECT_EQ(info.labelHasShortLength, info.key == 'L');
    EXPECT_NE(info.makeStep, nullptr);
    // Compares addresses, so the lookup has to return the table's own entry and not an equal copy.
    EXPECT_EQ(findIndicator(rows[k].key), &info);
    // Adding 'a' - 'A' turns the upper-case key into its lower-case form, which must lead to the
    // same entry.
    EXPECT_EQ(findIndicator(static_cast<char>(rows[k].key + ('a' - 'A'))), &info);
  }
}

TEST(IndicatorTable, KeysThatNameNoIndicator) {
  // Covers the letters the table leaves out, in both cases, with some digits, the space and the
  // escape character. Null is the answer for no indicator, so callers can tell a wrong key from a
  // pick.
  for (char key : std::string("NRSTUXYZnrstuxyz0179 \x1b")) EXPECT_EQ(findIndicator(key), nullptr) << key;
}

// Splits the letters by how their reference lines come about. Those in neither set pass both
// checks in the loop untouched; the fixed values of E, G, J and M are picked out one by one
// afterwards.
TEST(IndicatorTable, DrawingFamiliesAndReferenceLines) {
  const std::set<char> automatic{'A', 'H', 'K', 'L', 'O', 'P', 'Q'};
  const std::set<char> none{'B', 'C', 'D', 'F', 'V', 'W'};
  for (const IndicatorInfo& info : indicatorTable()) {
    if (automatic.count(info.key)) {
      EXPECT_EQ(info.referenceLines, ReferenceLines::Automatic) << info.key;
    }
    if (none.count(info.key)) {
      EXPECT_EQ(info.referenceLines, ReferenceLines::None) << info.key;
    }
  }
  const IndicatorInfo& e = *findIndicator('E');
  EXPECT_EQ(e.referenceLines, ReferenceLines::Fixed);
  EXPECT_EQ(e.referenceUpper, 80.0f);
  EXPECT_EQ(e.referenceLower, -80.0f);
  // Equality is exact here, so the table value must be the float nearest 0.2, as the f suffix
  // gives.
  EXPECT_EQ(findIndicator('G')->referenceUpper, 0.2f);
  EXPECT_EQ(findIndicator('J')->referenceLower, 20.0f);
  EXPECT_EQ(findIndicator('M')->referenceMiddle, 50.0f);
  // The family tells which extra columns matter: an envelope has bands around its average, while H
  // and J carry a second, signal line.
  EXPECT_EQ(findIndicator('C')->family, DrawingFamily::Envelope);
  EXPECT_EQ(findIndicator('H')->family, DrawingFamily::WithSignal);
  EXPECT_EQ(findIndicator('J')->family, DrawingFamily::WithSignal);
  EXPECT_EQ(findIndicator('D')->family, DrawingFamily::Volume);
  EXPECT_EQ(findIndicator('V')->family, DrawingFamily::UpAndDownVolume);
  EXPECT_EQ(findIndicator('W')->family, DrawingFamily::General);
}

}  // namespace
}  // namespace zo::test
