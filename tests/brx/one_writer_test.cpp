// brx's writers wait for another writer of the data directory, then refuse with its one line,
// exit status 3, having written nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "zo/shared/writer_lock.h"

namespace zo::brx {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

constexpr const char* kRows = "date,adv,dec,vol,upvol,downvol,oex\n2023-01-05,1,2,3,1,1,502\n";

// What stands in the directory before the command, the other writer holding the lock.
void fill(const ScratchDir& dir) {
  fs::create_directory(dir / "fresh");  // for a demo installation
  test::writeBytes(dir / "BRX.NDX",
                   test::fileBytes({{230103, 1, 2, 3, 1, 1, 500}, {230104, 1, 2, 3, 1, 1, 501}}));
  test::writeBytes(dir / "rows.csv", kRows);
  // What could be the other writer's replacement in progress: never taken for a stale one.
  test::writeBytes(dir / ".BRX.NDX.zo-Ab12Cd", "the other writer's new file");
}

struct LockedCase {
  const char* name;
  const char* command;
  std::vector<std::string> args;  // "DIR" stands for the directory
  const char* heldFor;            // the file the other writer is changing, in DIR
};

// Every file and directory under `dir`, with the bytes of each file.
std::vector<std::string> everythingIn(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    found.push_back(entry.is_directory() ? name + "/" : name + "=" + test::readBytes(entry.path()));
  }
  std::sort(found.begin(), found.end());
  return found;
}

class OneWriter : public ::testing::TestWithParam<LockedCase> {};

std::vector<std::string> argsIn(const LockedCase& c, const ScratchDir& dir) {
  std::vector<std::string> args;
  for (const std::string& arg : c.args)
    args.push_back(arg == "DIR" ? dir.path().string() : (dir / arg).string());
  return args;
}

TEST_P(OneWriter, ARunWhileAnotherWriterHoldsTheLockIsRefusedAndWritesNothing) {
  const LockedCase& c = GetParam();
  ScratchDir dir;
  fill(dir);
  const std::vector<std::string> before = everythingIn(dir.path());
  test::CommandResult result;
  {
    // The lock is the open lock file's: this process holds it as another program would.
    const WriterLock other(dir / c.heldFor);
    result = test::runBrx(c.command, argsIn(c, dir));
  }
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err, "brx: " + std::string(c.command) + ": " + fs::path(c.heldFor).filename().string() +
                            " IS BEING CHANGED BY ANOTHER PROGRAM (pid " + std::to_string(::getpid()) +
                            "). TRY AGAIN WHEN IT HAS FINISHED.\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(everythingIn(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneWriter,
    ::testing::Values(LockedCase{"import", "import", {"rows.csv", "BRX.NDX"}, "BRX.NDX"},
                      LockedCase{"import_while_settings_change", "import", {"rows.csv", "BRX.NDX"}, "MEM1"},
                      LockedCase{"init", "init", {"DIR"}, "BRX.NDX"},
                      LockedCase{"demo", "demo", {"fresh"}, "fresh/BRX.NDX"}),
    [](const ::testing::TestParamInfo<LockedCase>& caseInfo) { return caseInfo.param.name; });

TEST(OneWriterImport, AWriterThatFinishesWithinTheWaitIsWaitedForAndTheImportLands) {
  ScratchDir dir;
  fill(dir);
  std::optional<WriterLock> other(std::in_place, dir / "BRX.NDX");
  constexpr std::chrono::milliseconds kHeld{300};
  const auto started = std::chrono::steady_clock::now();
  std::thread release([&other, kHeld] {
    std::this_thread::sleep_for(kHeld);
    other.reset();
  });
  const test::CommandResult result =
      test::runBrx("import", {(dir / "rows.csv").string(), (dir / "BRX.NDX").string()});
  const auto took = std::chrono::steady_clock::now() - started;
  release.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_GE(took, kHeld) << "did not wait for the other writer";
  EXPECT_EQ(test::parseRecords(test::readBytes(dir / "BRX.NDX")).size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(kWriterLockName)));
}

// A dry run writes nothing: it reads FILE as a reader does, without waiting for the writer.
TEST(OneWriterImport, ADryRunDoesNotWaitForAnotherWriter) {
  ScratchDir dir;
  fill(dir);
  const std::string before = test::readBytes(dir / "BRX.NDX");
  const WriterLock other(dir / "BRX.NDX");
  const auto started = std::chrono::steady_clock::now();
  const test::CommandResult result =
      test::runBrx("import", {"--dry-run", (dir / "rows.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_LT(std::chrono::steady_clock::now() - started, kWriterPatience / 2);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("nothing written"), std::string::npos) << result.out;
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), before);
}

}  // namespace
}  // namespace zo::brx
