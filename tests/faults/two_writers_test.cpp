// Two writers of the daily file started together, again and again: AMENDR writing record 20
// and PRUNER deleting record 5 of the same file, the second started a random moment after the
// first. Every run either completes or refuses, and the file afterwards is the completed
// changes applied in the order they completed: AMENDR's record lands on the day it showed, or
// not at all. The loop runs a few seconds; ZO201_TWO_WRITERS_SECONDS sets another length (60
// for the minute a change of the writers is tried for by hand).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/shared/daily_file.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRecords = 40;
constexpr std::int64_t kEdited = 20;
constexpr std::int64_t kDeleted = 5;
// The line AMENDR's user types over record 20, and the record it gives.
constexpr const char* kTypedLine = "990101,11,22,33,44,55,66";
const DailyRecord kTyped{990101, 11, 22, 33, 44, 55, 66};

std::vector<DailyRecord> originalDays() {
  std::vector<DailyRecord> days;
  for (int n = 1; n <= kRecords; ++n) {
    const auto v = static_cast<float>(n);
    days.push_back({960100 + v, 1000 + v, 500 + v, 300 + v, 200 + v, 100 + v, 400 + v});
  }
  return days;
}

std::vector<DailyRecord> withEdit(std::vector<DailyRecord> days) {
  days[kEdited - 1] = kTyped;
  return days;
}

std::vector<DailyRecord> withDeletion(std::vector<DailyRecord> days) {
  days.erase(days.begin() + (kDeleted - 1));
  return days;
}

struct Started {
  pid_t pid = -1;
  fs::path trace;
};

// A program started headless in `dir` with its key script; it runs on while the test goes on.
Started start(const fs::path& dir, const std::string& program, const std::string& keys) {
  const fs::path keysFile = dir / (program + ".keys");
  Started started{-1, dir / (program + ".trace")};
  test::writeFileBytes(keysFile, keys);
  test::writeFileBytes(started.trace, "");
  const fs::path executable = test::defaultBinDir() / program;
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    for (const char* name : {"ZO201_KEYS_POS", "ZO201_CLOCK"}) ::unsetenv(name);
    ::setenv("ZO201_DISPLAY", "headless", 1);
    ::setenv("ZO201_KEYS", keysFile.c_str(), 1);
    ::setenv("ZO201_TRACE", started.trace.c_str(), 1);
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(nothing, 2);
    ::execl(executable.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  started.pid = child;
  return started;
}

// Waits for the program (and the main menu it switches to) to end; false when it does not
// within the time a run may take.
bool ended(const Started& started) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  int status = 0;
  while (::waitpid(started.pid, &status, WNOHANG) != started.pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-started.pid, SIGKILL);
      ::waitpid(started.pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool showed(const std::vector<test::TraceScreen>& screens, const std::string& text) {
  for (const test::TraceScreen& screen : screens)
    if (screen.contains(text)) return true;
  return false;
}

// The record line AMENDR showed as the record it read.
std::string lineShown(const std::vector<test::TraceScreen>& screens) {
  for (const test::TraceScreen& screen : screens)
    if (screen.contains("AS IT IS NOW:")) return screen.rowText(6);
  return "";
}

int loopSeconds() {
  const char* set = std::getenv("ZO201_TWO_WRITERS_SECONDS");
  return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 3;
}

TEST(TwoWriters, AmendrAgainstPrunerEachCompletesOrRefusesAndTheFileIsTheCompletedChangesInOrder) {
  const std::vector<DailyRecord> original = originalDays();
  const std::string before = encodeRecords(original);
  const std::vector<DailyRecord> deleted = withDeletion(original);
  // AMENDR's record line for record 20 of the file before the deletion, and after it.
  const auto recordLine = [](const DailyRecord& r) {
    std::string line;
    for (const float v : {r.date, r.adv, r.dec, r.vol, r.upVol, r.downVol, r.oex}) {
      const std::string item = std::to_string(static_cast<long>(v));
      line += (line.empty() ? "  " : ", ") + item;  // column 1 empty, each item with its blank
    }
    return line;
  };
  const std::string readBefore = recordLine(original[kEdited - 1]);
  const std::string readAfter = recordLine(deleted[kEdited - 1]);

  const std::string amendrKeys = "<Space>" + std::to_string(kEdited) + "<Enter>N<Ctrl+Y>" + kTypedLine + "<Enter>YW";
  const std::string prunerKeys = "<Space>" + std::to_string(kDeleted) + "<Enter><Space><Idle><Enter>";

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lag(0, 25);  // milliseconds between the two starts
  int runs = 0, bothCompleted = 0, oneRefused = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(loopSeconds());
  while (std::chrono::steady_clock::now() < until) {
    test::TempDir dir("zo-two-writers");
    test::writeFileBytes(dir / "BRX.NDX", before);
    const bool amendrFirst = random() % 2 == 0;
    const int wait = lag(random);
    Started first = start(dir.path(), amendrFirst ? "amendr" : "pruner", amendrFirst ? amendrKeys : prunerKeys);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    Started second = start(dir.path(), amendrFirst ? "pruner" : "amendr", amendrFirst ? prunerKeys : amendrKeys);
    const Started& amendr = amendrFirst ? first : second;
    const Started& pruner = amendrFirst ? second : first;
    ASSERT_TRUE(ended(first) && ended(second)) << "a run did not end; seed " << seed;
    ++runs;
    const std::string context = "run " + std::to_string(runs) + (amendrFirst ? ", AMENDR" : ", PRUNER") +
                                " first, the other " + std::to_string(wait) + " ms later; seed " +
                                std::to_string(seed);

    const std::vector<test::TraceScreen> amendrScreens = test::parseTraceScreens(test::fileBytes(amendr.trace));
    const std::vector<test::TraceScreen> prunerScreens = test::parseTraceScreens(test::fileBytes(pruner.trace));
    const bool amendrWrote = showed(amendrScreens, "FILE UPDATED");
    const bool amendrRefused = showed(amendrScreens, "RECORD 20 WAS NOT WRITTEN:");
    const bool prunerDeleted = showed(prunerScreens, "File conversion complete.");
    const bool prunerRefused = showed(prunerScreens, "BRX.NDX IS UNCHANGED.");
    ASSERT_NE(amendrWrote, amendrRefused) << "AMENDR neither completed nor refused, or both; " << context;
    ASSERT_NE(prunerDeleted, prunerRefused) << "PRUNER neither completed nor refused, or both; " << context;

    const std::string shown = lineShown(amendrScreens);
    ASSERT_TRUE(shown == readBefore || shown == readAfter) << "AMENDR showed " << shown << "; " << context;
    const bool readTheOldFile = shown == readBefore;
    std::vector<DailyRecord> expected = original;
    if (amendrWrote && prunerDeleted) {
      // AMENDR wrote the record it read: before the deletion if it read the old file (PRUNER's
      // copy then holds it), after it if it read the new one.
      expected = readTheOldFile ? withDeletion(withEdit(original)) : withEdit(deleted);
      ++bothCompleted;
    } else if (amendrWrote) {
      EXPECT_TRUE(readTheOldFile) << context;
      expected = withEdit(original);
      ++oneRefused;
    } else if (prunerDeleted) {
      expected = deleted;
      ++oneRefused;
    }
    EXPECT_TRUE(test::fileBytes(dir / "BRX.NDX") == encodeRecords(expected))
        << "AMENDR " << (amendrWrote ? "wrote" : "refused") << " (it read the "
        << (readTheOldFile ? "old" : "new") << " file), PRUNER " << (prunerDeleted ? "deleted" : "refused")
        << ", and the file is not those changes in that order; " << context;
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("runs", runs);
  std::cout << runs << " runs: both completed in " << bothCompleted << ", one refused in " << oneRefused
            << "\n";
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace zo
