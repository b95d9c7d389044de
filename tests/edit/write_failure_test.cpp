// A write that the system refuses: AMENDR says so, leads to the main menu, and the daily file
// is as it was. The refusal is real: a file size limit below the record's offset makes the
// write fail with EFBIG, whatever the user's rights.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "file_bytes.h"
#include "temp_directory.h"
#include "zo/amendr/amendr.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/daily_file.h"

namespace zo::amendr {
namespace {

namespace fs = std::filesystem;

// Works in `dir` with writes limited to its first `limit` bytes while it lives.
class LimitedWrites {
 public:
  LimitedWrites(const fs::path& dir, rlim_t limit) : before_(fs::current_path()) {
    fs::current_path(dir);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit limited{limit, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~LimitedWrites() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
    fs::current_path(before_);
  }
  LimitedWrites(const LimitedWrites&) = delete;
  LimitedWrites& operator=(const LimitedWrites&) = delete;

 private:
  fs::path before_;
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

TEST(AmendrWrite, ARefusedWriteSaysSoLeavesTheFileAsItWasAndLeadsToTheMenu) {
  test::TempDir dir("zo-amendr-write");
  std::vector<DailyRecord> records;
  for (int n = 1; n <= 5; ++n) records.push_back({960100.0f + static_cast<float>(n), 1, 2, 3, 4, 5, 6});
  std::ofstream(dir / "BRX.NDX", std::ios::binary) << encodeRecords(records);
  const std::string before = test::fileBytes(dir / "BRX.NDX");

  test::ConsoleFixture f;
  f.keys->addText(" 3\rYWx");  // record 3, Y, W, then a key to leave the message
  platform::GraphicsCanvas canvas;
  platform::Machine machine{f.console, canvas, 0};
  std::string switchedTo;
  {
    const LimitedWrites limit(dir.path(), 2 * kRecordSize);  // record 3 starts past the limit
    try {
      runAmendr(machine);
    } catch (const platform::ProgramSwitchRequest& request) {
      switchedTo = request.programFile;
    }
  }
  EXPECT_EQ(switchedTo, "VADOZ.EXE");
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), before);
  const platform::Screen& screen = f.record.screensAtKeys.back();
  const std::string row22 = test::screenText(screen, 22);
  EXPECT_NE(row22.find("RECORD 3 WAS NOT WRITTEN: write record to BRX.NDX: File too large"),
            std::string::npos)
      << row22;
  EXPECT_EQ(screen.at(22, 8).fg, 12);
  for (int r = 1; r <= platform::kRows; ++r) {
    EXPECT_EQ(test::screenText(screen, r).find("FILE UPDATED"), std::string::npos) << "row " << r;
  }
}

}  // namespace
}  // namespace zo::amendr
