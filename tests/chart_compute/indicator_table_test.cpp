// The letter table: every indicator of the menu once, found by either case.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zo/chart/indicators.h"

namespace zo::test {
namespace {

using namespace zo::chart;

TEST(IndicatorTable, LettersMenuTextsLabelsAndPeriods) {
  struct Row {
    char key;
    const char* menuText;
    const char* label;
    PeriodsDefault periods;
  };
  const Row rows[] = {
      {'A', "MO #1", "MO#1", PeriodsDefault::halfShortAverage},
      {'B', "AD-LINE", "AD-LINE", PeriodsDefault::none},
      {'C', "QV LINE ENVELOPE", "QV LINE", PeriodsDefault::none},
      {'D', "VOLUME", "AVE.VOL", PeriodsDefault::halfShortAverage},
      {'E', "MC CLELLAN OSCILLATOR", "MC OSC", PeriodsDefault::none},
      {'F', "SUMMATION INDEX", "SUM. IND", PeriodsDefault::none},
      {'G', "TRIN", "TRIN", PeriodsDefault::shortAverage},
      {'H', "MACD", "MACD", PeriodsDefault::none},
      {'I', "RSI", "RSI", PeriodsDefault::longAverage},
      {'J', "STOCHASTICS", "STO", PeriodsDefault::longAverage},
      {'K', "RATE OF CHANGE", "R OF C", PeriodsDefault::longAverage},
      {'L', "DETREND OSC.", "DTO", PeriodsDefault::longAverage},
      {'M', "QV OSC.", "QV OSC", PeriodsDefault::longAverage},
      {'O', "A-D DIFF. INDEX", "AD DIFF", PeriodsDefault::shortAverage},
      {'P', "U-D DIFF. INDEX", "UD DIFF", PeriodsDefault::shortAverage},
      {'Q', "VOL. OSC.", "VOL.OSC.", PeriodsDefault::none},
      {'V', "UP AND DOWN VOL.", "U&D VOL", PeriodsDefault::longAverage},
      {'W', "MODIFIED OBV", "MOBV", PeriodsDefault::none},
  };
  ASSERT_EQ(indicatorTable().size(), std::size(rows));
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    const IndicatorInfo& info = indicatorTable()[k];
    EXPECT_EQ(info.key, rows[k].key);
    EXPECT_EQ(info.menuText, rows[k].menuText);
    EXPECT_EQ(info.label, rows[k].label);
    EXPECT_EQ(info.periodsDefault, rows[k].periods);
    EXPECT_EQ(info.asksPercent, info.key == 'C');
    EXPECT_EQ(info.labelHasShortLength, info.key == 'L');
    EXPECT_NE(info.makeStep, nullptr);
    EXPECT_EQ(findIndicator(rows[k].key), &info);
    EXPECT_EQ(findIndicator(static_cast<char>(rows[k].key + ('a' - 'A'))), &info);
  }
}

TEST(IndicatorTable, KeysThatNameNoIndicator) {
  for (char key : std::string("NRSTUXYZnrstuxyz0179 \x1b")) EXPECT_EQ(findIndicator(key), nullptr) << key;
}

TEST(IndicatorTable, DrawingFamiliesAndReferenceLines) {
  const std::set<char> automatic{'A', 'H', 'K', 'L', 'O', 'P', 'Q'};
  const std::set<char> none{'B', 'C', 'D', 'F', 'V', 'W'};
  for (const IndicatorInfo& info : indicatorTable()) {
    if (automatic.count(info.key)) {
      EXPECT_EQ(info.referenceLines, ReferenceLines::automatic) << info.key;
    }
    if (none.count(info.key)) {
      EXPECT_EQ(info.referenceLines, ReferenceLines::none) << info.key;
    }
  }
  const IndicatorInfo& e = *findIndicator('E');
  EXPECT_EQ(e.referenceLines, ReferenceLines::fixed);
  EXPECT_EQ(e.referenceUpper, 80.0f);
  EXPECT_EQ(e.referenceLower, -80.0f);
  EXPECT_EQ(findIndicator('G')->referenceUpper, 0.2f);
  EXPECT_EQ(findIndicator('J')->referenceLower, 20.0f);
  EXPECT_EQ(findIndicator('M')->referenceMiddle, 50.0f);
  EXPECT_EQ(findIndicator('C')->family, DrawingFamily::envelope);
  EXPECT_EQ(findIndicator('H')->family, DrawingFamily::withSignal);
  EXPECT_EQ(findIndicator('J')->family, DrawingFamily::withSignal);
  EXPECT_EQ(findIndicator('D')->family, DrawingFamily::volume);
  EXPECT_EQ(findIndicator('V')->family, DrawingFamily::upAndDownVolume);
  EXPECT_EQ(findIndicator('W')->family, DrawingFamily::general);
}

}  // namespace
}  // namespace zo::test
