// brx import on damaged CSVs: each input is either appended or refused with one line on
// standard error, and a refused input leaves the daily file exactly as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_mutator.h"
#include "test_support.h"

namespace zo::brx {
namespace {

using test::ScratchDir;

const std::string kValidCsv =
    "date,adv,dec,vol,upvol,downvol,oex\n"
    "2025-01-02,1192,1826,3027.17,969.15,1937.54,643.37\n"
    "2025-01-03,1500,1400,2800.5,1500.25,1200.125,650.5\n"
    "250106,900,2100,3100,800,2200,640\n"
    "2025-01-07,1700,1300,2950,1600,1250,655.25\n";

const std::vector<std::string> kNastyPieces = {
    std::string(1, '\0'),
    "\"",
    ",",
    "\r\n",
    "\n",
    "\r",
    " ",
    "-",
    "+",
    ".",
    "e",
    "1e999",
    "-1e999",
    "1e39",
    "nan",
    "inf",
    "-0",
    "2049-12-31",
    "1949-12-31",
    "2025-02-30",
    "991231",
    "000000",
    "2025-1-2",
    "99999999999999999999999999",
    "\xff",
    "\x1a",
    std::string(5000, '7'),
    std::string(20000, ','),
    "\"" + std::string(2000, 'q'),
};

bool isOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

TEST(ImportRandom, DamagedCsvIsAppendedOrRefusedWithOneLineAndTheFileUntouched) {
  ScratchDir dir;
  const std::filesystem::path csv = dir / "rows.csv";
  const std::filesystem::path file = dir / "BRX.NDX";
  // One record from the last trading day of 2024, so that the CSV's dates come after it.
  const std::string before = test::fileBytes({{241231, 1000, 2000, 3000, 1000, 2000, 600}});
  zo::test::ByteMutator mutator(20250102, kNastyPieces);
  int appended = 0;
  constexpr int kCases = 1500;
  for (int i = 0; i < kCases; ++i) {
    const std::string input = mutator.mutate(kValidCsv);
    test::writeBytes(csv, input);
    test::writeBytes(file, before);
    const test::CommandResult result = test::runBrx("import", {csv.string(), file.string()});
    const std::string after = test::readBytes(file);
    const std::string shown = testing::PrintToString(input);
    if (result.status == 0) {
      ++appended;
      EXPECT_EQ(after.compare(0, before.size(), before), 0) << shown;
      EXPECT_EQ(after.size() % 28, 0u) << shown;
      EXPECT_GT(after.size(), before.size()) << shown;
    } else {
      ASSERT_TRUE(result.status == 1 || result.status == 2) << result.status << " for " << shown;
      EXPECT_TRUE(isOneLine(result.err)) << testing::PrintToString(result.err) << " for " << shown;
      ASSERT_EQ(after, before) << shown;
    }
    // No temporary file is left beside the daily file, whatever happened.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"BRX.NDX", "rows.csv"})) << shown;
  }
  // Light damage leaves many inputs readable; an import that refused all would pass the loop.
  // (A minus sign or a digit the damage brings in often breaks a record rule, so not most.)
  EXPECT_GT(appended, kCases / 40);
  EXPECT_LT(appended, kCases);
}

}  // namespace
}  // namespace zo::brx
