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
  EXPECT_EQ(test::readBytes(dir / "MEM1"), "2,0,\"\",\"\",\"E\",\"1\"\r\n");
}

TEST(Init, LeavesExistingSettingsAlone) {
  ScratchDir dir;
  test::writeBytes(dir / "DEF1", "precious");
  const test::CommandResult result = test::runBrx("init", {dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::readBytes(dir / "DEF1"), "precious");
  EXPECT_EQ(test::readBytes(dir / "MEM1"), "0,0,\"\",\"\",\"E\",\"1\"\r\n") << "no daily file yet: record 0";
  EXPECT_EQ(test::runBrx("init", {dir.path().string()}).status, 0);
  EXPECT_EQ(test::readBytes(dir / "DEF1"), "precious");
}

}  // namespace
}  // namespace zo::brx
