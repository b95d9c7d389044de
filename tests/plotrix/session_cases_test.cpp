// PLOTRIX end to end: every folder under sessions/ is one headless run of the built program
// (tests/support/case_runner.h). Besides the shared settings, case.txt may give
//   records = N       a daily file of N trading days (weekdays from 960101)
// Without DEF1 and MEM1 in the folder the run gets the suggested defaults and the memo
// 650,7,"KEEP ME","","L","2".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "case_runner.h"
#include "plotrix_fixture.h"

namespace zo::plotrix::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(ZO_TEST_SOURCE_DIR) / "sessions";

void preparePlotrixFiles(const fs::path& caseDir, const test::CaseSettings& settings,
                         const fs::path& workDir) {
  if (const auto records = settings.find("records"); records != settings.end()) {
    writeDailyFile(workDir / "BRX.NDX", std::stoll(records->second));
  }
  if (!fs::exists(caseDir / "DEF1")) saveChartDefaults(ChartDefaults{}, workDir / "DEF1");
  if (!fs::exists(caseDir / "MEM1"))
    saveUserMemo(UserMemo{650, 7, "KEEP ME", "", "L", "2"}, workDir / "MEM1");
}

class PlotrixSessionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlotrixSessionTest, RunsAsExpected) {
  test::runCase("plotrix", kCasesDir, GetParam(), preparePlotrixFiles);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotrixSessionTest, ::testing::ValuesIn(test::caseNames(kCasesDir)),
                         [](const ::testing::TestParamInfo<std::string>& caseInfo) {
                           return test::caseTestName(caseInfo.param);
                         });

}  // namespace
}  // namespace zo::plotrix::testing
