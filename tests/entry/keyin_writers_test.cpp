// KEYIN and SETVALS started together in one data directory, over and over: they take turns at
// the directory's writer lock, and each run either completes or refuses with nothing written.
// The files afterwards are the changes of the runs that completed (they write different
// files, so the order in which they completed does not matter).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "keyin_fixtures.h"
#include "keyin_session.h"
#include "session.h"
#include "spawned_program.h"
#include "temp_directory.h"
#include "zo/keyin/download_parser.h"
#include "zo/shared/settings_files.h"

namespace zo::keyin {
namespace {

namespace fs = std::filesystem;
using test::startProgram;
using test::waitForProgram;

constexpr const char* kDef1 = "45,9.25,2,18,12,.04,.7\r\n";
constexpr const char* kMem1 = "1250,-3,\"AB CD\",\"\",\"E\",\"1\"\r\n";
constexpr const char* kLine = "151112,1393,736,329.12,208.24,80.23,396.89";
const DailyRecord kDay{151112, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f};
// The refusals name the holder's process, or "pid unknown" before the holder has noted it.
const std::regex kKeyinBusy(
    "BRX\\.NDX IS BEING CHANGED BY ANOTHER PROGRAM \\(pid ([0-9]+|unknown)\\)\\.[ |\n]*TRY AGAIN WHEN IT HAS FINISHED\\.");
const std::regex kSetvalsBusy(
    "event error SETVALS: (BRX\\.NDX|DEF1|MEM1) IS BEING CHANGED BY ANOTHER PROGRAM \\(pid ([0-9]+|unknown)\\)\\. TRY AGAIN WHEN IT HAS "
    "FINISHED\\.");

std::vector<std::string> headless(const fs::path& keys, const fs::path& trace) {
  return {"ZO201_DISPLAY=headless", "ZO201_KEYS=" + keys.string(), "ZO201_TRACE=" + trace.string()};
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The settings file SETVALS leaves when it completes, made by the same library calls from the
// same file in a directory of its own.
std::string settingsAfter(bool printer, int priceAverage) {
  test::TempDir scratch("zo-keyin-setvals-expected");
  test::writeFileBytes(scratch / "DEF1", kDef1);
  test::writeFileBytes(scratch / "MEM1", kMem1);
  if (printer) {
    changeUserMemo({.printerType = 'L', .printerPort = '2'}, scratch / "MEM1");
    return test::fileBytes(scratch / "MEM1");
  }
  ChartDefaults defaults = loadChartDefaults(scratch / "DEF1");
  defaults.priceAverage = static_cast<float>(priceAverage);
  saveChartDefaults(defaults, scratch / "DEF1");
  return test::fileBytes(scratch / "DEF1");
}

// The command of a program that holds the writer lock 3.5 s once it has it: its first pwrite64,
// the note of the lock's holder, is held back (strace). The other program, started meanwhile,
// waits its 2 s and refuses.
std::vector<std::string> heldAtTheLock(const std::string& program) {
  return {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
          "inject=pwrite64:delay_enter=3500000:when=1", program};
}

// A few seconds; ZO201_WRITERS_LOOP_SECONDS sets another length (60 for the minute of a run by
// hand). The first run, and one in twenty after it, holds one of the two at the lock, so that
// the other is refused.
TEST(KeyinAndSetvals, StartedTogetherEachCompletesOrRefusesAndTheFilesAreTheCompletedChanges) {
  double seconds = 4;
  if (const char* setting = std::getenv("ZO201_WRITERS_LOOP_SECONDS")) seconds = std::atof(setting);
  const std::string daily = testing::breadthFile();  // 742 days, the last 151111
  const std::string oneDay = testing::download("one_day.TXT");
  const DailyRecord imported = std::get<Download>(parseDownload(oneDay)).records.front();
  const std::string keyin = (testing::keyinProgramDirectory() / "keyin").string();
  const std::string setvals = (test::defaultBinDir() / "setvals").string();
  const bool straceAvailable = std::system("strace -V >/dev/null 2>&1") == 0;
  std::mt19937 random(20270103);
  struct Tally {
    int runs = 0, typed = 0, imports = 0, held = 0, keyinCompleted = 0, keyinRefused = 0, setvalsCompleted = 0,
        setvalsRefused = 0;
  } tally;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end || tally.runs == 0) {
    ++tally.runs;
    test::TempDir dir("zo-keyin-setvals");
    test::TempDir side("zo-keyin-setvals-side");  // keys, traces and outputs, outside the data
    test::writeFileBytes(dir / "BRX.NDX", daily);
    test::writeFileBytes(dir / "BRX.TXT", oneDay);
    test::writeFileBytes(dir / "DEF1", kDef1);
    test::writeFileBytes(dir / "MEM1", kMem1);
    // KEYIN types a day or imports the one-day download, both appended as record 743 and
    // followed by the way to the menu; SETVALS changes the price average or the printer.
    const bool typedDay = random() % 2 == 0;
    const bool printer = random() % 2 == 0;
    const int priceAverage = std::uniform_int_distribution<int>(21, 99)(random);
    test::writeFileBytes(side / "keyin.keys",
                         typedDay ? std::string("<F8>743<Enter>") + kLine + "<Enter>YWm" : "<F7>xW");
    test::writeFileBytes(side / "setvals.keys",
                         printer ? "<F3>L2Y" : "<Down><Space>" + std::to_string(priceAverage) + "<Enter>Q");
    // A held run starts the held program first (KEYIN and SETVALS in turn) and the other once
    // it holds the lock.
    const bool held = straceAvailable && (tally.runs == 1 || random() % 20 == 0);
    const bool keyinStartsFirst = held ? tally.held % 2 == 0 : random() % 2 == 0;
    const auto gap = held ? std::chrono::microseconds(500000)
                          : std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random));
    pid_t keyinRun = -1, setvalsRun = -1;
    for (int turn = 0; turn < 2; ++turn) {
      const bool holds = held && turn == 0;
      if ((turn == 0) == keyinStartsFirst) {
        keyinRun = startProgram(dir.path(), holds ? heldAtTheLock(keyin) : std::vector<std::string>{keyin},
                                headless(side / "keyin.keys", side / "keyin.trace"), side / "keyin.out");
      } else {
        setvalsRun = startProgram(dir.path(), holds ? heldAtTheLock(setvals) : std::vector<std::string>{setvals},
                                  headless(side / "setvals.keys", side / "setvals.trace"), side / "setvals.out");
      }
      if (turn == 0) std::this_thread::sleep_for(gap);
    }
    const int keyinStatus = waitForProgram(keyinRun);
    const int setvalsStatus = waitForProgram(setvalsRun);

    const std::string keyinTrace = test::fileBytes(side / "keyin.trace");
    const std::string setvalsTrace = test::fileBytes(side / "setvals.trace");
    std::ostringstream runRecord;
    runRecord << "run " << tally.runs << ": " << (keyinStartsFirst ? "KEYIN" : "SETVALS")
              << (held ? " held 3.5 s at the lock," : "") << " started first, "
              << gap.count() << " us before the other; KEYIN " << (typedDay ? "typed a day" : "imported")
              << " (status " << keyinStatus << "), SETVALS set "
              << (printer ? "the printer" : "the price average " + std::to_string(priceAverage)) << " (status "
              << setvalsStatus << ": " << test::fileBytes(side / "setvals.out") << ")";
    const std::string what = runRecord.str();

    // KEYIN goes on to the menu when it wrote (a typed day after "FILE UPDATED" and M); refused,
    // it waits at its question or its key when the script runs out.
    const bool keyinCompleted =
        keyinTrace.find("event switch VADOZ.EXE") != std::string::npos &&
        (!typedDay || keyinTrace.find("FILE UPDATED, PRESS") != std::string::npos);
    const bool keyinRefused = std::regex_search(keyinTrace, kKeyinBusy);
    ASSERT_EQ(int{keyinCompleted} + int{keyinRefused}, 1) << "KEYIN neither completed nor refused: " << what;
    ASSERT_EQ(keyinStatus, keyinCompleted ? 0 : 40) << what;
    // SETVALS waits for a function key after a save; a refused save ends it with the report.
    const bool setvalsRefused = std::regex_search(setvalsTrace, kSetvalsBusy);
    const bool setvalsCompleted = !setvalsRefused && setvalsStatus == 40;
    ASSERT_EQ(int{setvalsCompleted} + int{setvalsRefused}, 1) << "SETVALS neither completed nor refused: " << what;
    if (setvalsRefused) {
      ASSERT_EQ(setvalsStatus, 1) << what;
    }
    if (held) {
      // The one started second met the held one's lock: it waited its moment and refused.
      ASSERT_TRUE(keyinStartsFirst ? setvalsRefused : keyinRefused) << what;
      ASSERT_TRUE(keyinStartsFirst ? keyinCompleted : setvalsCompleted) << what;
    }

    // The files: each completed change, nothing of a refused one, nothing else.
    std::string dailyAfter = daily;
    if (keyinCompleted) appendRecord(dailyAfter, typedDay ? kDay : imported);
    ASSERT_TRUE(test::fileBytes(dir / "BRX.NDX") == dailyAfter) << "BRX.NDX: " << what;
    const std::string changed = setvalsCompleted ? settingsAfter(printer, priceAverage) : "";
    ASSERT_EQ(test::fileBytes(dir / "DEF1"), setvalsCompleted && !printer ? changed : kDef1) << what;
    ASSERT_EQ(test::fileBytes(dir / "MEM1"), setvalsCompleted && printer ? changed : kMem1) << what;
    ASSERT_EQ(namesIn(dir.path()), (std::vector<std::string>{"BRX.NDX", "BRX.TXT", "DEF1", "MEM1"}))
        << "no lock file, no temporary file left: " << what;

    (typedDay ? tally.typed : tally.imports) += 1;
    tally.held += held;
    tally.keyinCompleted += keyinCompleted;
    tally.keyinRefused += keyinRefused;
    tally.setvalsCompleted += setvalsCompleted;
    tally.setvalsRefused += setvalsRefused;
  }
  std::cout << tally.runs << " runs in " << seconds << " s (KEYIN typed a day in " << tally.typed
            << ", imported in " << tally.imports << "; one held at the lock in " << tally.held << "): KEYIN completed " << tally.keyinCompleted << ", refused "
            << tally.keyinRefused << "; SETVALS completed " << tally.setvalsCompleted << ", refused "
            << tally.setvalsRefused << "\n";
}

}  // namespace
}  // namespace zo::keyin
