// Every writer under a file-size limit (ulimit -f) below what it writes: the write fails as on
// a full disk, is reported, and leaves the directory as it was (no temporary file); the
// writer is never ended by SIGXFSZ half way.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "temp_directory.h"
#include "watched_run.h"
#include "writer_fixtures.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::RunOutcome;
using test::writeDays;

std::string binary(const char* name) { return std::string(ZO_BIN_DIR) + "/" + name; }

constexpr const char* kTooLarge = "File too large";

bool reportsInStandardError(const RunOutcome& outcome) {
  return outcome.status != 0 && outcome.err.find(kTooLarge) != std::string::npos;
}

struct LimitedWriter {
  const char* name;
  std::int64_t limitBytes;  // the largest file the run may write
  std::vector<std::string> command;
  test::Environment environment;
  std::function<void(const fs::path&)> setUp;
  std::function<bool(const RunOutcome&)> reportsFailure;
};

void PrintTo(const LimitedWriter& writer, std::ostream* out) { *out << writer.name; }

const test::Environment kHeadless{{"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}};
// The trace of a run, for the writers that say a failure on the screen; the limit leaves room
// for it.
const test::Environment kTraced{
    {"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}, {"ZO201_TRACE", "../trace.txt"}};
constexpr int kLargeFile = 20000;                // records: 560,000 bytes
constexpr std::int64_t kTraceRoom = 512 * 1024;  // beyond any of these traces, below the large file

std::vector<LimitedWriter> limitedWriters() {
  return {
      {"brx_import",
       100,
       {binary("brx"), "import", "rows.csv", "BRX.NDX"},
       {},
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 3, 250102);
         test::writeFileBytes(
             dir / "rows.csv",
             "date,adv,dec,vol,upvol,downvol,oex\n2025-01-06,1,1,3,1,1,1\n2025-01-07,2,2,4,1,1,2\n");
       },
       reportsInStandardError},
      // The launcher filling its data directory (here the run's own) with the demo data.
      {"zo201_demo",
       1000,
       {binary("zo201"), "--demo", "--", "."},
       {},
       [](const fs::path&) {},
       reportsInStandardError},
      // The whole file rewritten without record 3.
      {"pruner_record",
       kTraceRoom,
       {binary("pruner")},
       kTraced,
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", kLargeFile, 960101);
         test::writeFileBytes(dir / "keys.txt", "<Space>3<Enter><Space><Idle><Enter>");
       },
       [](const RunOutcome& outcome) {
         return outcome.trace.find("THE RECORD WAS NOT DELETED: write BRX.NDX: File too large") !=
                    std::string::npos &&
                outcome.trace.find("File conversion complete.") == std::string::npos;
       }},
      // A day typed by hand, appended beyond the limit.
      {"keyin_manual_day",
       100,
       {binary("keyin")},
       kHeadless,
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 5, 960101);
         test::writeFileBytes(dir / "keys.txt",
                              "<F8>6<Enter>960108,1393,736,329.12,208.24,80.23,396.89<Enter>YW");
       },
       reportsInStandardError},
      // A one-day download appended by a replacement of the whole file.
      {"keyin_import",
       8192,
       {binary("keyin")},
       kHeadless,
       [](const fs::path& dir) {
         using namespace std::chrono;
         test::writeTradingDays(dir / "BRX.NDX", 520, year{2013} / November / 1);
         test::writeFileBytes(dir / "BRX.TXT", test::kOneDayDownload);
         test::writeFileBytes(dir / "keys.txt", "<F7>xW");
       },
       reportsInStandardError},
      // The last record written over in place, beyond the limit.
      {"amendr_record",
       kTraceRoom,
       {binary("amendr")},
       kTraced,
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", kLargeFile, 960101);
         test::writeFileBytes(dir / "keys.txt",
                              "<Space>20000<Enter>N<Ctrl+Y>980100,2126,1400,3000,1500,1400,612<Enter>YW");
       },
       [](const RunOutcome& outcome) {
         return outcome.trace.find("RECORD 20000 WAS NOT WRITTEN") != std::string::npos &&
                outcome.trace.find("FILE UPDATED") == std::string::npos;
       }},
      // The printer choice, in a MEM1 whose long text item leaves room below the limit for the
      // message on standard error (a file here, under the same limit).
      {"setvals_printer",
       200,
       {binary("setvals")},
       kHeadless,
       [](const fs::path& dir) {
         test::writeFileBytes(dir / "DEF1", "45,9.25,2,18,12,.04,.7\r\n");
         test::writeFileBytes(dir / "MEM1", "1250,-3,\"" + std::string(300, 'A') + "\",\"\",\"E\",\"1\"\r\n");
         test::writeFileBytes(dir / "keys.txt", "<F3>L2Y");
       },
       reportsInStandardError},
  };
}

class FileSizeLimit : public ::testing::TestWithParam<LimitedWriter> {};

TEST_P(FileSizeLimit, FailsAsOnAFullDiskAndLeavesEverythingAsItWas) {
  const LimitedWriter& writer = GetParam();
  test::TempDir root("zo-file-size-limit");
  const fs::path dir = root / "run";
  fs::create_directory(dir);
  writer.setUp(dir);
  const test::Files before = test::filesIn(dir);
  std::vector<std::string> command{"prlimit", "--fsize=" + std::to_string(writer.limitBytes), "--"};
  command.insert(command.end(), writer.command.begin(), writer.command.end());
  const RunOutcome outcome = test::runIn(dir, command, writer.environment, false);

  EXPECT_NE(outcome.status, 128 + SIGXFSZ) << "ended by SIGXFSZ";
  EXPECT_NE(outcome.status, 0);
  EXPECT_TRUE(writer.reportsFailure(outcome)) << "status " << outcome.status << ": " << outcome.err;
  // The file whole as before, and no temporary file beside it.
  const test::Files after = test::filesIn(dir);
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    EXPECT_TRUE(old != before.end() && old->second == bytes) << name << " is new or changed";
  }
  EXPECT_EQ(after.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Writers, FileSizeLimit, ::testing::ValuesIn(limitedWriters()),
                         [](const ::testing::TestParamInfo<LimitedWriter>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace zo
