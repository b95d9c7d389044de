/*
 * Runs the check command on daily files built byte by byte in a scratch directory and compares
 * exit status, report and error line with what is expected. Status 0 means a sound file, 1 a file
 * with problems, and 2 a file that is not there. The problems go to standard output, while
 * standard error gets a single summary line. The last test leaves the command aside and calls the
 * record rules directly, holding the quick verdicts against the full list of problems.
 */
#include <gtest/gtest.h>

#include <limits>

#include "test_support.h"
#include "zo/outside/record_rules.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

// A record that breaks no rule: up 1500 plus down 1400 is 2900, below the total of 3000. A case
// can therefore change one field and break one rule only. Six-digit dates are exact in a float,
// which holds whole numbers up to 16777216.
Fields day(float date) { return {date, 1500, 1400, 3000, 1500, 1400, 600}; }

TEST(Check, ASoundFileHasNoProblems) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(251230), day(251231), day(260102)}));
  const test::CommandResult result = test::runBrx("check", {(dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // The colon and blank before the count keep a longer number such as 13 from matching.
  EXPECT_NE(result.out.find(": 3 records\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("first date: 251230 (2025-12-30)\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("last date: 260102 (2026-01-02)\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("no problems found\n"), std::string::npos) << result.out;
  EXPECT_TRUE(result.err.empty());
}

// Zero bytes is a multiple of 28, so the length rule holds. With no first record, the report has
// to leave the date lines out.
TEST(Check, AnEmptyFileHasNoRecordsAndNoProblems) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", "");
  const test::CommandResult result = test::runBrx("check", {(dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find(": 0 records\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("first date"), std::string::npos) << result.out;
}

TEST(Check, FindsEachProblemNamingTheRecord) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Fields negativeAdv = day(250103);
  negativeAdv.adv = -5;
  Fields negativeDown = day(250103);
  negativeDown.downVol = -0.5f;
  // The sum is 3000.5 against a total of 3000, so the rule is broken by half a unit, and all these
  // values are exact in a float.
  Fields tooMuchVolume = day(250103);
  tooMuchVolume.upVol = 2000;
  tooMuchVolume.downVol = 1000.5f;
  // A comparison with NaN is false, so the sum rule stays quiet and the one problem reported is
  // the number that is not finite.
  Fields missingVolume = day(250103);
  missingVolume.vol = nan;
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;
  };
  // Each case breaks exactly one rule, since the loop expects a count of 1. The length case has 2
  // * 28 + 5 = 61 bytes. In the case from 99 to 00, the date 103 stands for 000103: later in the
  // calendar than 991231 but smaller as a number. A text may stop early, as the one for the leap
  // day does, because it is searched for and not compared whole.
  const Case cases[] = {
      {"length", test::fileBytes({day(250102), day(250103)}) + "12345",
       "length 61 bytes is not a multiple of 28: 5 bytes after record 2 are not a whole record"},
      {"day out of range", test::fileBytes({day(250102), day(250132)}),
       "record 2: date 250132 is not a valid YYMMDD date (day 32 out of range for month 01)"},
      {"month out of range", test::fileBytes({day(251301)}),
       "record 1: date 251301 is not a valid YYMMDD date (month 13 out of range)"},
      {"no leap day", test::fileBytes({day(250229)}),
       "record 1: date 250229 is not a valid YYMMDD date (day 29"},
      {"not whole", test::fileBytes({day(250102.5f)}),
       "record 1: date 250102.5 is not a valid YYMMDD date (not a whole number)"},
      {"negative date", test::fileBytes({day(-250102)}),
       "record 1: date -250102 is not a valid YYMMDD date (negative)"},
      {"repeated", test::fileBytes({day(250102), day(250103), day(250103)}),
       "record 3: date 250103 (2025-01-03) repeats the date of record 2 (250103 (2025-01-03))"},
      {"out of order", test::fileBytes({day(250102), day(250106), day(250103)}),
       "record 3: date 250103 (2025-01-03) is before the date of record 2 (250106 (2025-01-06))"},
      {"99 to 00", test::fileBytes({day(991230), day(991231), day(103)}),
       "record 3: date 103 (2000-01-03) is before the date of record 2 (991231 (1999-12-31)): the file runs "
       "from "
       "a year written 99 into a year written 00, and such a file sorts wrongly for the chart's date search"},
      {"negative count", test::fileBytes({day(250102), negativeAdv}),
       "record 2: advancing issues -5 is negative"},
      {"negative volume", test::fileBytes({negativeDown}), "record 1: down volume -0.5 is negative"},
      {"up plus down above total", test::fileBytes({tooMuchVolume}),
       "record 1: up volume 2000 + down volume 1000.5 is above the total volume 3000"},
      {"not finite", test::fileBytes({missingVolume}), "record 1: total volume nan is not a finite number"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    test::writeBytes(dir / "BRX.NDX", c.bytes);
    const test::CommandResult result = test::runBrx("check", {(dir / "BRX.NDX").string()});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_NE(result.out.find("problem: " + c.problem), std::string::npos) << c.name << "\n" << result.out;
    EXPECT_NE(result.out.find("1 problem found\n"), std::string::npos) << c.name << "\n" << result.out;
    EXPECT_EQ(result.err, "brx: check: " + (dir / "BRX.NDX").string() + ": 1 problem found\n") << c.name;
  }
}

TEST(Check, ListsEveryProblemNotJustTheFirst) {
  Fields bad = day(250132);
  bad.dec = -1;
  ScratchDir dir;
  // Four problems: one byte too many (3 * 28 + 1 = 85), record 2 dated before record 1, and in
  // record 3 both day 32 and a negative count. A record with a bad date must still have its
  // amounts checked.
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(250106), day(250103), bad}) + "x");
  const test::CommandResult result = test::runBrx("check", {(dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("4 problems found\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("record 2: date 250103"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("record 3: declining issues -1 is negative"), std::string::npos) << result.out;
}

TEST(Check, AMissingFileIsAnErrorOfItsOwn) {
  ScratchDir dir;
  const test::CommandResult result = test::runBrx("check", {(dir / "nothing").string()});
  EXPECT_EQ(result.status, 2);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(result.err.rfind("brx: check: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("nothing"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// The quick yes/no of an import row by row says sound exactly where no rule is broken.
TEST(RecordRules, TheQuickVerdictAgreesWithTheListOfProblems) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The rows sit on both sides of the limits: up plus down equal to the total (1500 + 1500) and
  // one above it (1501), and a sum of 4e38 that no float can hold. No verdict is written down
  // here; the test demands only that both functions agree.
  const DailyRecord records[] = {
      {250102, 1500, 1400, 3000, 1500, 1400, 600},
      {250102, 0, 0, 0, 0, 0, -5},
      {250102, 1500, 1400, 3000, 1500, 1500, 600},
      {250102, 1500, 1400, 3000, 1500, 1501, 600},
      {250132, 1500, 1400, 3000, 1500, 1400, 600},
      {250102.5f, 1, 1, 3, 1, 1, 1},
      {-250102, 1, 1, 3, 1, 1, 1},
      {1000101, 1, 1, 3, 1, 1, 1},
      {240229, 1, 1, 3, 1, 1, 1},
      {250229, 1, 1, 3, 1, 1, 1},
      {nan, 1, 1, 3, 1, 1, 1},
      {250102, -1, 1, 3, 1, 1, 1},
      {250102, 1, -0.5f, 3, 1, 1, 1},
      {250102, 1, 1, -3, 0, 0, 1},
      {250102, 1, 1, 3, -1, 1, 1},
      {250102, 1, 1, 3, 1, -1, 1},
      {250102, inf, 1, 3, 1, 1, 1},
      {250102, 1, 1, nan, 1, 1, 1},
      {250102, 1, 1, 3, 1, 1, inf},
      {250102, 1, 1, inf, inf, 1, 1},
      {250102, 1, 1, 3e38f, 2e38f, 2e38f, 1},
      {250102, 1, 1, 3e38f, 1e38f, 1e38f, nan},
  };
  for (const DailyRecord& record : records) {
    EXPECT_EQ(isSoundRecord(record), recordProblems(record).empty())
        << record.date << " " << record.adv << " " << record.dec << " " << record.vol << " " << record.upVol
        << " " << record.downVol << " " << record.oex;
    // With a valid date put in, only problems of the amounts are left in the list. The quick
    // function still gets the record with its own date, so its answer must not depend on that
    // date: for 250132 it has to say sound.
    DailyRecord soundDate = record;
    soundDate.date = 250102;
    EXPECT_EQ(amountsAreSound(record), recordProblems(soundDate).empty())
        << record.date << " " << record.adv << " " << record.dec << " " << record.vol << " " << record.upVol
        << " " << record.downVol << " " << record.oex;
  }
}

}  // namespace
}  // namespace zo::brx
