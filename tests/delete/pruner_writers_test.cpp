// PRUNER and another writer of the same data directory: one writes at a time, and a writer that
// would lose the other's change refuses with its one line, having written nothing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "daily_records.h"
#include "file_bytes.h"
#include "required_tool.h"
#include "session.h"
#include "spawned_program.h"
#include "temp_directory.h"
#include "zo/shared/writer_lock.h"

namespace zo::pruner::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBusyPattern =
    "BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM \\(pid ([0-9]+)\\)\\. TRY AGAIN WHEN IT HAS FINISHED\\.";
constexpr const char* kChanged =
    "BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.";
constexpr const char* kUnchanged = "BRX.NDX IS UNCHANGED.";
constexpr const char* kComplete = "File conversion complete.";

std::string deletionKeys(std::int64_t record) {
  return "<Space>" + std::to_string(record) + "<Enter><Space><Idle><Enter>";
}

using test::startProgram;
using test::waitForProgram;

std::string pruner() { return (test::defaultBinDir() / "pruner").string(); }
std::string brx() { return (test::defaultBinDir() / "brx").string(); }

std::vector<std::string> headless(const fs::path& keys, const fs::path& trace) {
  return {"ZO201_DISPLAY=headless", "ZO201_KEYS=" + keys.string(), "ZO201_TRACE=" + trace.string()};
}

// The days an import adds: `count` of them from 3 January 1995 on, as CSV and as records.
struct ImportedDays {
  std::string csv = "date,adv,dec,vol,upvol,downvol,oex\n";
  std::string bytes;
};
ImportedDays importedDays(int count, int seed) {
  ImportedDays days;
  for (int i = 0; i < count; ++i) {
    const int day = 3 + i;
    const float advancing = static_cast<float>(1000 + seed % 500 + i);
    days.csv += "1995-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "," +
                std::to_string(static_cast<int>(advancing)) + ",800,500,300,200,450\n";
    appendRecord(days.bytes,
                 DailyRecord{static_cast<float>(950100 + day), advancing, 800, 500, 300, 200, 450});
  }
  return days;
}

// Whether a screen shows `text`, also one that runs on from one row into the next (the refusal
// of a busy writer is longer than a row).
bool shownAcrossRows(const test::SessionResult& result, const std::string& text) {
  for (const test::TraceScreen& screen : result.screens()) {
    std::string all;
    for (const std::string& row : screen.rows) all += row;
    if (all.find(text) != std::string::npos) return true;
  }
  return false;
}

// Another writer holds the lock (this process, as another program would): PRUNER waits a
// moment, then shows the refusal and writes nothing. What stands beside the daily file may be
// that writer's work: PRUNER's start leaves it.
TEST(PrunerAndAnotherWriter, RefusesWhileTheOtherHoldsTheLockAndLeavesItsFilesAlone) {
  test::TempDir dir;
  const std::string before = sampleBytes(6);
  test::writeFileBytes(dir / "BRX.NDX", before);
  test::writeFileBytes(dir / ".BRX.NDX.zo-Ab12Cd", "the other writer's new file");
  test::writeFileBytes(dir / "BRX.$$$", "another deletion's new file");
  const WriterLock other(dir / "BRX.NDX");
  test::SessionSetup setup;
  setup.program = "pruner";
  setup.workDir = dir.path();
  setup.keys = deletionKeys(3);
  const test::SessionResult result = test::runSession(setup);
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), before);
  EXPECT_TRUE(shownAcrossRows(result, "BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM (pid " +
                                          std::to_string(::getpid()) + "). TRY AGAIN WHEN IT HAS FINISHED."))
      << result.trace.substr(result.trace.size() > 6000 ? result.trace.size() - 6000 : 0);
  EXPECT_TRUE(result.anyScreenShows(kUnchanged));
  EXPECT_FALSE(result.anyScreenShows(kComplete));
  EXPECT_EQ(test::fileBytes(dir / ".BRX.NDX.zo-Ab12Cd"), "the other writer's new file");
  EXPECT_EQ(test::fileBytes(dir / "BRX.$$$"), "another deletion's new file");
}

// PRUNER holds the lock from its reading of the daily file to its rename, widened here by a
// rename held back 4 s: `brx import` started meanwhile waits, then refuses naming PRUNER, and
// the deletion lands whole.
TEST(PrunerAndAnotherWriter, HoldsTheLockThroughItsRenameAndAnImportMeanwhileIsRefused) {
  ZO_REQUIRE_TOOL(std::system("strace -V >/dev/null 2>&1") == 0, "strace is not installed");
  test::TempDir dir;
  test::writeFileBytes(dir / "BRX.NDX", sampleBytes(6));
  const ImportedDays days = importedDays(1, 0);
  test::writeFileBytes(dir / "rows.csv", days.csv);
  test::writeFileBytes(dir / "keys", deletionKeys(3));
  // The leak checker of a sanitized build cannot work under ptrace and would end the run in failure.
  std::vector<std::string> settings = headless(dir / "keys", dir / "trace");
  const char* asan = std::getenv("ASAN_OPTIONS");
  settings.push_back("ASAN_OPTIONS=" + std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                     "detect_leaks=0");
  const pid_t deletion =
      startProgram(dir.path(),
            {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=?rename,?renameat,?renameat2", "-e",
             "inject=?rename,?renameat,?renameat2:delay_enter=4000000", pruner()},
            settings, dir / "pruner.out");
  ASSERT_GT(deletion, 0);
  // BRX.$$$ stands only while the deletion is written, under the lock.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!fs::exists(dir / "BRX.$$$") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(fs::exists(dir / "BRX.$$$")) << "the deletion never began";
  const std::string holder = test::fileBytes(dir / std::string(kWriterLockName));

  const pid_t import = startProgram(dir.path(), {brx(), "import", "rows.csv", "BRX.NDX"}, {}, dir / "import.out");
  const int importStatus = waitForProgram(import);
  EXPECT_EQ(waitForProgram(deletion), 40) << "the key script ends in the main menu";

  EXPECT_EQ(importStatus, 3);
  const std::string importOutput = test::fileBytes(dir / "import.out");
  std::smatch busy;
  ASSERT_TRUE(std::regex_match(importOutput, busy, std::regex("brx: import: " + kBusyPattern + "\n")))
      << importOutput;
  EXPECT_EQ(busy[1].str() + " BRX.NDX\n", holder) << "the refusal names PRUNER, the lock's holder";
  EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"), sampleBytes(6, 3));
  EXPECT_NE(test::fileBytes(dir / "trace").find(kComplete), std::string::npos);
}

// PRUNER against `brx import`, started together over and over: each run completes or refuses,
// and the daily file is the changes of the runs that completed, applied in the order they did
// (the order of their renames over the daily file, as the directory reports them). A few
// seconds; ZO201_WRITERS_LOOP_SECONDS sets another length (60 for the minute of a run by hand).
TEST(PrunerAndAnotherWriter, StartedTogetherWithAnImportEachCompletesOrRefusesAndNoChangeIsLost) {
  double seconds = 3;
  if (const char* setting = std::getenv("ZO201_WRITERS_LOOP_SECONDS")) seconds = std::atof(setting);
  // Some 28,000 records (780 KB): each rewrite takes long enough to meet the other.
  constexpr std::int64_t kRecords = 28000;
  const std::string initial = sampleBytes(kRecords);
  std::mt19937 random(20270103);
  struct Tally {
    int runs = 0, deleted = 0, deletionRefusedBusy = 0, deletionRefusedChanged = 0, imported = 0,
        importRefused = 0, deletionFirst = 0, importFirst = 0;
  } tally;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end || tally.runs == 0) {
    ++tally.runs;
    test::TempDir dir;
    test::writeFileBytes(dir / "BRX.NDX", initial);
    const std::int64_t record = std::uniform_int_distribution<std::int64_t>(1, kRecords)(random);
    const ImportedDays days = importedDays(std::uniform_int_distribution<int>(1, 3)(random), tally.runs);
    test::writeFileBytes(dir / "rows.csv", days.csv);
    test::writeFileBytes(dir / "keys", deletionKeys(record));
    // Which run completes is seen in the directory: each replaces BRX.NDX by a rename of its
    // temporary file, BRX.$$$ for the deletion, .BRX.NDX.zo-XXXXXX for the import.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_FROM), 0);

    const bool importStartsFirst = random() % 2 == 0;
    const auto gap = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random));
    pid_t deletion = -1, import = -1;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == importStartsFirst) {
        import = startProgram(dir.path(), {brx(), "import", "rows.csv", "BRX.NDX"}, {}, dir / "import.out");
      } else {
        deletion = startProgram(dir.path(), {pruner()}, headless(dir / "keys", dir / "trace"), dir / "pruner.out");
      }
      if (turn == 0) std::this_thread::sleep_for(gap);
    }
    const int importStatus = waitForProgram(import);
    const int deletionStatus = waitForProgram(deletion);

    std::vector<std::string> renamed;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        renamed.emplace_back(event->len > 0 ? event->name : "");
        at += sizeof(inotify_event) + event->len;
      }
    }
    ::close(watch);

    // What each run says it did.
    const std::string trace = test::fileBytes(dir / "trace");
    const std::string importOutput = test::fileBytes(dir / "import.out");
    std::ostringstream runRecord;
    runRecord << "run " << tally.runs << ": " << (importStartsFirst ? "import" : "deletion")
              << " started first, " << gap.count() << " us before the other; deletion of record " << record
              << " (status " << deletionStatus << "), import of " << days.bytes.size() / 28
              << " days (status " << importStatus << ": " << importOutput << "); renames in order:";
    for (const std::string& name : renamed) runRecord << " " << name;
    const std::string what = runRecord.str();

    const bool deleted = trace.find(kComplete) != std::string::npos;
    const bool deletionRefusedBusy = std::regex_search(trace, std::regex(kBusyPattern));
    const bool deletionRefusedChanged = trace.find(kChanged) != std::string::npos;
    ASSERT_EQ(deletionStatus, 40) << what;
    ASSERT_EQ(int{deleted} + int{deletionRefusedBusy} + int{deletionRefusedChanged}, 1)
        << "the deletion neither completed nor refused: " << what;
    if (!deleted) {
      ASSERT_NE(trace.find(kUnchanged), std::string::npos) << what;
    }
    const bool imported = importStatus == 0;
    if (!imported) {
      ASSERT_EQ(importStatus, 3) << "the import neither completed nor refused: " << what;
      ASSERT_TRUE(std::regex_match(importOutput, std::regex("brx: import: " + kBusyPattern + "\n"))) << what;
    }

    // The completed changes, replayed in the order of their renames.
    std::string expected = initial;
    int deletions = 0, imports = 0;
    for (const std::string& name : renamed) {
      if (name == "BRX.$$$") {
        ++deletions;
        ASSERT_LE(record * 28, static_cast<std::int64_t>(expected.size())) << what;
        expected.erase(static_cast<std::size_t>((record - 1) * 28), 28);
      } else {
        ASSERT_TRUE(name.starts_with(".BRX.NDX.zo-")) << what;
        ++imports;
        expected += days.bytes;
      }
    }
    ASSERT_EQ(deletions, int{deleted}) << what;
    ASSERT_EQ(imports, int{imported}) << what;
    ASSERT_TRUE(test::fileBytes(dir / "BRX.NDX") == expected)
        << "the daily file is not the completed changes in their order: " << what;
    for (const char* left : {"BRX.$$$", ".zo201.lock"})
      ASSERT_FALSE(fs::exists(dir / left)) << left << ": " << what;

    tally.deleted += deleted;
    tally.deletionRefusedBusy += deletionRefusedBusy;
    tally.deletionRefusedChanged += deletionRefusedChanged;
    tally.imported += imported;
    tally.importRefused += !imported;
    if (renamed.size() == 2) (renamed[0] == "BRX.$$$" ? tally.deletionFirst : tally.importFirst) += 1;
  }
  std::cout << tally.runs << " runs in " << seconds << " s: deletion completed " << tally.deleted
            << ", refused as the file had changed " << tally.deletionRefusedChanged << ", refused while busy "
            << tally.deletionRefusedBusy << "; import completed " << tally.imported << ", refused "
            << tally.importRefused << "; both completed, deletion first " << tally.deletionFirst
            << ", import first " << tally.importFirst << "\n";
}

}  // namespace
}  // namespace zo::pruner::testing
