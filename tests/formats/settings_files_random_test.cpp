// DEF1 and MEM1 read from damaged or random bytes: each file either gives values or is refused
// with a PlatformError naming it; nothing else may happen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "byte_mutator.h"
#include "file_bytes.h"
#include "temp_directory.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/settings_files.h"

namespace zo {
namespace {

using test::TempDir;
using test::writeBytes;

const std::string kDef1 = "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n";
const std::string kMem1 = "1250,0,\"\",\"\",\"E\",\"1\"\r\n";

// Bytes that tend to upset a reader of quoted strings and free-format numbers.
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
    "E",
    "D",
    "1e999",
    "-1e999",
    "1e39",
    "-1e39",
    "1e-999",
    "4e38",
    "99999999999999999999999999999999",
    "&H",
    "&HFFFF",
    "&O777",
    "%",
    "!",
    "#",
    "\xff",
    "\x1a",
    std::string(5000, '9'),
    std::string(20000, 'x'),
    "\"" + std::string(3000, 'q'),
};

// Runs `load` on the file; true if it gave values. Fails the test on anything but values or a
// PlatformError naming the file.
bool acceptedOrRefusedCleanly(const std::filesystem::path& path, const std::function<void()>& load,
                              const std::string& bytes) {
  try {
    load();
    return true;
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.file(), path.string()) << testing::PrintToString(bytes);
    EXPECT_FALSE(error.reason().empty()) << testing::PrintToString(bytes);
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "unexpected exception " << error.what() << " for " << testing::PrintToString(bytes);
  }
  return false;
}

constexpr int kCases = 2000;

TEST(SettingsFilesRandom, DamagedDef1GivesFiniteValuesOrANamedError) {
  TempDir dir;
  const std::filesystem::path path = dir / "DEF1";
  test::ByteMutator mutator(20261221, kNastyPieces, {.maxEdits = 4, .maxErase = 4, .maxReplaced = 3});
  int accepted = 0;
  for (int i = 0; i < kCases; ++i) {
    const std::string bytes = i % 10 == 0 ? mutator.randomBytes() : mutator.mutate(kDef1);
    writeBytes(path, bytes);
    ChartDefaults defaults;
    if (!acceptedOrRefusedCleanly(
            path, [&] { defaults = loadChartDefaults(path); }, bytes))
      continue;
    ++accepted;
    for (float value :
         {defaults.priceAverage, defaults.oexDowFactor, defaults.shortDtoAverage, defaults.longAverage,
          defaults.shortAverage, defaults.envelopeFraction, defaults.obOsFraction}) {
      EXPECT_TRUE(std::isfinite(value)) << value << " from " << testing::PrintToString(bytes);
    }
  }
  // The damage is light enough that many files still read; a reader that refuses everything
  // would pass the loop above.
  EXPECT_GT(accepted, kCases / 10);
  EXPECT_LT(accepted, kCases);
}

TEST(SettingsFilesRandom, DamagedMem1GivesValuesOrANamedError) {
  TempDir dir;
  const std::filesystem::path path = dir / "MEM1";
  test::ByteMutator mutator(1250, kNastyPieces, {.maxEdits = 4, .maxErase = 4, .maxReplaced = 3});
  int accepted = 0;
  for (int i = 0; i < kCases; ++i) {
    const std::string bytes = i % 10 == 0 ? mutator.randomBytes() : mutator.mutate(kMem1);
    writeBytes(path, bytes);
    UserMemo memo;
    if (!acceptedOrRefusedCleanly(
            path, [&] { memo = loadUserMemo(path); }, bytes))
      continue;
    ++accepted;
    // A text item never runs past the end of what was read.
    EXPECT_LE(memo.reservedText1.size() + memo.reservedText2.size() + memo.printerType.size() +
                  memo.printerPort.size(),
              bytes.size());
    // What reads can be written back: each writer's rewrite reads again as the same items,
    // with its own set.
    UserMemo expected = memo;
    expected.lastRecord = 700;
    changeUserMemo({.lastRecord = 700}, path);
    EXPECT_EQ(loadUserMemo(path), expected) << testing::PrintToString(bytes);
    expected.printerType = "L";
    expected.printerPort = "2";
    changeUserMemo({.printerType = 'L', .printerPort = '2'}, path);
    EXPECT_EQ(loadUserMemo(path), expected) << testing::PrintToString(bytes);
  }
  EXPECT_GT(accepted, kCases / 10);
  EXPECT_LT(accepted, kCases);
}

struct HostileFile {
  const char* what;
  std::string def1;
};

// Hand-picked shapes the random damage may miss; each must read or be refused cleanly, and the
// out-of-range numbers must be refused rather than turned into infinities.
TEST(SettingsFilesRandom, HostileShapesAreAcceptedOrRefusedCleanly) {
  const std::vector<HostileFile> cases = {
      {"huge exponent", "1e999,8.5,3,20,10,.05,.6\r\n"},
      {"just beyond single precision", "3.5e38,8.5,3,20,10,.05,.6\r\n"},
      {"negative huge", "30,-1e39,3,20,10,.05,.6\r\n"},
      {"NUL bytes", std::string("30\0\r\n8.5\0,3,20,10,.05,.6\r\n", 26)},
      {"long line", std::string(200000, '3') + "\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n"},
      {"quote without end", "\"30,8.5,3,20,10,.05,.6"},
      {"only separators", std::string(10000, ',')},
      {"empty", ""},
  };
  TempDir dir;
  const std::filesystem::path path = dir / "DEF1";
  for (const HostileFile& item : cases) {
    SCOPED_TRACE(item.what);
    writeBytes(path, item.def1);
    ChartDefaults defaults;
    if (acceptedOrRefusedCleanly(
            path, [&] { defaults = loadChartDefaults(path); }, item.def1)) {
      EXPECT_TRUE(std::isfinite(defaults.priceAverage) && std::isfinite(defaults.oexDowFactor));
    }
  }
  for (const char* bytes : {"1e999,0,\"\",\"\",\"E\",\"1\"\r\n", "-1e999,1e39,\"\",\"\",\"E\",\"1\"\r\n"}) {
    writeBytes(dir / "MEM1", bytes);
    // Whole-number items are clamped to the 16-bit range, so these read.
    const UserMemo memo = loadUserMemo(dir / "MEM1");
    EXPECT_EQ(std::abs(memo.lastRecord), 32767 + (memo.lastRecord < 0 ? 1 : 0));
  }
}

}  // namespace
}  // namespace zo
