/*
 * Runs the init command on scratch directories and checks its status, its one line of output and
 * the settings it leaves, byte for byte. Each test prepares a directory with test::writeBytes,
 * calls test::runBrx and reads the results back. The first starts from a daily file, the second
 * from settings that must survive two runs.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace zo::brx {
namespace {

using test::ScratchDir;

TEST(Init, WritesTheSuggestedSettingsWithTheLastRecordOfTheDailyFile) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX",
                   test::fileBytes({{230103, 1, 2, 3, 1, 1, 500}, {230104, 1, 2, 3, 1, 1, 501}}));
  const test::CommandResult result = test::runBrx("init", {dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::readBytes(dir / "DEF1"), "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n");
  // Two records were written, so the first field is 2, the number of the last one.
  EXPECT_EQ(test::readBytes(dir / "MEM1"), "2,0,\"\",\"\",\"E\",\"1\"\r\n");
  EXPECT_EQ(dir.fileNames(),
            (std::vector<std::string>{"BRX.NDX", "B_BATCH.BAT", "DEF1", "MEM1", "TASKRUNACH.BAT"}));
  EXPECT_EQ(result.out, dir.path().string() + ": wrote DEF1 MEM1 TASKRUNACH.BAT B_BATCH.BAT\n");
}

TEST(Init, LeavesExistingSettingsAlone) {
  ScratchDir dir;
  test::writeBytes(dir / "DEF1", "precious");
  test::writeBytes(dir / "TASKRUNACH.BAT", "echo my own\n");
  const test::CommandResult result = test::runBrx("init", {dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::readBytes(dir / "DEF1"), "precious");
  EXPECT_EQ(test::readBytes(dir / "TASKRUNACH.BAT"), "echo my own\n");
  EXPECT_EQ(result.out, dir.path().string() + ": wrote MEM1 B_BATCH.BAT\n");
  EXPECT_EQ(test::readBytes(dir / "MEM1"), "0,0,\"\",\"\",\"E\",\"1\"\r\n") << "no daily file yet: record 0";
  // This run also finds what the first one wrote, and having nothing to do still counts as
  // success.
  const test::CommandResult again = test::runBrx("init", {dir.path().string()});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, dir.path().string() + ": all files already there, nothing written\n");
  EXPECT_EQ(test::readBytes(dir / "DEF1"), "precious");
}

}  // namespace
}  // namespace zo::brx
