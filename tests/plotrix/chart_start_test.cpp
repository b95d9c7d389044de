/*
 * Checks two steps that turn a typed end record into a chart window. checkEndRecord sorts the
 * number into a return to the menu, a valid end or an out-of-range one, given a file of 700
 * records. setChartWindow then turns endRecord into whole first and last records and writes them
 * back into the same ChartStart. Both suites are tables of cases, named after the number entered.
 */
#include "zo/plotrix/chart_start.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace zo::plotrix {
namespace {

struct CheckCase {
  float endRecord;
  EndRecordCheck expected;
};

class PlotrixEndRecordCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PlotrixEndRecordCheckTest, AgainstSevenHundredRecords) {
  EXPECT_EQ(checkEndRecord(GetParam().endRecord, 700), GetParam().expected) << GetParam().endRecord;
}

// The fractions show that the limits apply to the number before it is rounded. Rounded to even
// first, 629.5 would become 630 and 700.5 would become 700, both valid, and 0.25 would become 0
// and lead to the menu.
INSTANTIATE_TEST_SUITE_P(Cases, PlotrixEndRecordCheckTest,
                         ::testing::Values(CheckCase{0, EndRecordCheck::ToMenu},
                                           CheckCase{630, EndRecordCheck::Valid},
                                           CheckCase{700, EndRecordCheck::Valid},
                                           CheckCase{629, EndRecordCheck::OutOfRange},
                                           CheckCase{629.5f, EndRecordCheck::OutOfRange},
                                           CheckCase{701, EndRecordCheck::OutOfRange},
                                           CheckCase{700.5f, EndRecordCheck::OutOfRange},
                                           CheckCase{-3, EndRecordCheck::OutOfRange},
                                           CheckCase{0.25f, EndRecordCheck::OutOfRange}),
                         [](const ::testing::TestParamInfo<CheckCase>& caseInfo) {
                           return "end_" + test::numberNameOf(caseInfo.param.endRecord);
                         });

struct WindowCase {
  float endRecord;
  std::int64_t first;
  std::int64_t last;
};

class PlotrixChartWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PlotrixChartWindowTest, AlwaysSixHundredThirtyWholeRecords) {
  ChartStart start;
  start.endRecord = GetParam().endRecord;
  setChartWindow(start);
  EXPECT_EQ(start.firstRecord, GetParam().first);
  EXPECT_EQ(start.lastRecord, GetParam().last);
  EXPECT_EQ(start.lastRecord - start.firstRecord + 1, 630);
}

// The last record is the rounded end and the first lies 629 below it, as both ends count: 700 -
// 629 = 71, and 650.6 becomes 651 with 22 as first.
INSTANTIATE_TEST_SUITE_P(Cases, PlotrixChartWindowTest,
                         ::testing::Values(WindowCase{630, 1, 630}, WindowCase{700, 71, 700},
                                           WindowCase{650.4f, 21, 650}, WindowCase{650.6f, 22, 651},
                                           // Halves go to the even neighbour, the window follows.
                                           WindowCase{630.5f, 1, 630}, WindowCase{631.5f, 3, 632}),
                         [](const ::testing::TestParamInfo<WindowCase>& caseInfo) {
                           return "end_" + test::numberNameOf(caseInfo.param.endRecord);
                         });

}  // namespace
}  // namespace zo::plotrix
