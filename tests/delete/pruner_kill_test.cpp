// A deletion killed at any moment leaves the daily file as it was or without the record,
// never missing, short or mixed.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "daily_records.h"
#include "file_bytes.h"
#include "session.h"
#include "temp_directory.h"

extern char** environ;

namespace zo::pruner::testing {
namespace {

namespace fs = std::filesystem;

// Starts pruner headless in `dir`, deleting record 7; its process id.
pid_t startDeletion(const fs::path& dir) {
  std::ofstream(dir / "keys") << "<Space>7<Enter><Space><Idle><Enter>";
  const std::string program = (test::defaultBinDir() / "pruner").string();
  std::vector<std::string> settings{"ZO201_DISPLAY=headless", "ZO201_KEYS=" + (dir / "keys").string(),
                                    "ZO201_TRACE=" + (dir / "trace").string()};
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  for (char** inherited = environ; *inherited; ++inherited) environment.push_back(*inherited);
  environment.push_back(nullptr);
  char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t child = -1;
  EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

TEST(PrunerKilled, AtAnyMomentTheDailyFileIsTheOldOrTheNewOneWhole) {
  // About 11 MB: the rewrite takes long enough for kills to land inside it.
  constexpr std::int64_t kRecords = 400000;
  const std::string before = sampleBytes(kRecords);
  const std::string after = sampleBytes(kRecords, 7);
  int sawOld = 0, sawNew = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    test::TempDir dir;
    std::ofstream(dir / "BRX.NDX", std::ios::binary) << before;
    const pid_t child = startDeletion(dir.path());
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * attempt));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = test::fileBytes(dir / "BRX.NDX");
    ASSERT_TRUE(now == before || now == after) << "attempt " << attempt << ": " << now.size() << " bytes";
    (now == before ? sawOld : sawNew) += 1;
    // The next run cleans up and deletes as usual.
    const pid_t again = startDeletion(dir.path());
    ::waitpid(again, &status, 0);
    EXPECT_EQ(test::fileBytes(dir / "BRX.NDX"),
              now == before ? after : sampleBytes(kRecords, 7).erase(6 * 28, 28))
        << "attempt " << attempt;
    // The lock file a killed deletion leaves holds no lock: the next one took it and let go.
    EXPECT_FALSE(fs::exists(dir / ".zo201.lock")) << "attempt " << attempt;
  }
  // Kills at these moments land both before and after the rename on any machine in use.
  EXPECT_GT(sawOld, 0);
}

}  // namespace
}  // namespace zo::pruner::testing
