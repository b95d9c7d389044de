// Every writer, killed at each step that touches a file (each open, write, flush, close,
// rename and removal, counted one system call at a time) and run against a full disk: the
// file it writes is afterwards as it was or as it is meant to be, never half written; the
// next start works and leaves no temporary file behind. The faults are injected with strace.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "required_tool.h"
#include "temp_directory.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  int status = -1;
  bool injected = false;  // the fault was reached
  std::string err;
};

// Runs `command` in `dir` (under strace with `inject` when it is not empty), with the
// environment of the test plus `environment`.
Outcome run(const fs::path& dir, const std::vector<std::string>& command, const std::string& inject,
            const std::vector<std::pair<std::string, std::string>>& environment) {
  const fs::path log = dir / "../strace.log";
  const fs::path err = dir / "../stderr.txt";
  std::vector<std::string> argv;
  if (!inject.empty()) {
    const std::string call = inject.substr(0, inject.find(':'));
    argv = {"strace", "-f", "-qq", "-o", log.string(), "-e", "trace=" + call, "-e", "inject=" + inject};
  }
  argv.insert(argv.end(), command.begin(), command.end());
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int nothing = ::open("/dev/null", O_RDWR);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(errFd, 2);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(121);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.err = readBytes(err);
  if (!inject.empty()) {
    const std::string trace = readBytes(log);
    outcome.injected =
        trace.find("killed by SIGKILL") != std::string::npos || trace.find("(INJECTED)") != std::string::npos;
  }
  return outcome;
}

// One writer: how to set its directory up, run it, and what its file holds before and after.
struct Writer {
  const char* name;
  const char* file;  // the file it rewrites, in the run's directory
  std::vector<std::string> command;
  std::vector<std::pair<std::string, std::string>> environment;
  std::function<void(const fs::path&)> setUp;
};

bool straceAvailable() { return std::system("strace -V >/dev/null 2>&1") == 0; }

std::string binary(const char* name) { return std::string(ZO_BIN_DIR) + "/" + name; }

void writeDays(const fs::path& path, int count, float firstDate) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    appendRecord(bytes, DailyRecord{firstDate + static_cast<float>(i), 1500, 1400, 3000, 1500, 1400, 600});
  }
  writeBytes(path, bytes);
}

std::vector<Writer> writers() {
  return {
      {"brx_import",
       "BRX.NDX",
       {binary("brx"), "import", "rows.csv", "BRX.NDX"},
       {},
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 3, 250102);
         writeBytes(dir / "rows.csv",
                    "date,adv,dec,vol,upvol,downvol,oex\n2025-01-06,1,1,3,1,1,1\n2025-01-07,2,2,4,1,1,2\n");
       }},
      {"plotrix_memo",
       "MEM1",
       {binary("plotrix"), "3"},
       {{"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}},
       [](const fs::path& dir) {
         // 700 days from a date the chart accepts; the chart ends at record 700 and leaves.
         std::string bytes;
         for (int i = 0; i < 700; ++i) {
           appendRecord(bytes, DailyRecord{static_cast<float>(880104 + i), 700, 1500, 2000, 900, 1100, 300});
         }
         writeBytes(dir / "BRX.NDX", bytes);
         saveChartDefaults(ChartDefaults{}, dir / "DEF1");
         saveUserMemo(UserMemo{650, 7, "keep", "", "E", "1"}, dir / "MEM1");
         writeBytes(dir / "keys.txt", "700<Enter>n");
       }},
  };
}

// What the writer's file holds before it runs and after a run that is not disturbed.
struct States {
  std::string before, after;
  std::vector<std::string> namesAfter;
};

States statesOf(const Writer& writer, const fs::path& root) {
  const fs::path dir = root / "reference";
  fs::create_directory(dir);
  writer.setUp(dir);
  States states;
  states.before = readBytes(dir / writer.file);
  run(dir, writer.command, "", writer.environment);
  states.after = readBytes(dir / writer.file);
  states.namesAfter = namesIn(dir);
  return states;
}

class WriteSteps : public ::testing::TestWithParam<Writer> {};

TEST_P(WriteSteps, AKillAtEachStepLeavesTheFileWholeAndTheNextStartWorks) {
  ZO_REQUIRE_TOOL(straceAvailable(), "strace is not installed");
  const Writer& writer = GetParam();
  test::TempDir root("zo-write-steps");
  const States states = statesOf(writer, root.path());
  ASSERT_NE(states.before, states.after) << "the writer changed nothing";
  int kills = 0;
  for (const char* call : {"openat", "write", "fsync", "close", "rename", "unlink"}) {
    for (int n = 1; n < 400; ++n) {
      const fs::path dir = root.path() / (std::string(call) + "-" + std::to_string(n));
      fs::create_directory(dir);
      writer.setUp(dir);
      const std::string inject = std::string(call) + ":signal=SIGKILL:when=" + std::to_string(n);
      const Outcome killed = run(dir, writer.command, inject, writer.environment);
      const std::string now = readBytes(dir / writer.file);
      EXPECT_TRUE(now == states.before || now == states.after)
          << writer.file << " half written by " << inject;
      // The next start: the writer runs through and nothing of the killed run is left.
      run(dir, writer.command, "", writer.environment);
      EXPECT_EQ(readBytes(dir / writer.file), states.after) << "after " << inject;
      EXPECT_EQ(namesIn(dir), states.namesAfter) << "after " << inject;
      fs::remove_all(dir);
      if (!killed.injected) break;  // the run made fewer such calls: every step has been tried
      ++kills;
    }
  }
  EXPECT_GT(kills, 10);
}

TEST_P(WriteSteps, AFullDiskAtEachWriteLeavesTheFileAsItWasAndFails) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer runtime writes to an internal pipe of its own; the injected failure hits
  // that write first, and the runtime's failed check ends the program with status 0.
  GTEST_SKIP() << "write failures cannot be injected under the address sanitizer";
#endif
  ZO_REQUIRE_TOOL(straceAvailable(), "strace is not installed");
  const Writer& writer = GetParam();
  test::TempDir root("zo-full-disk");
  const States states = statesOf(writer, root.path());
  int refusals = 0;
  for (const char* call : {"write", "fsync"}) {
    for (int n = 1; n < 400; ++n) {
      const fs::path dir = root.path() / (std::string(call) + "-" + std::to_string(n));
      fs::create_directory(dir);
      writer.setUp(dir);
      const std::string inject = std::string(call) + ":error=ENOSPC:when=" + std::to_string(n) + "+";
      const Outcome full = run(dir, writer.command, inject, writer.environment);
      const std::string now = readBytes(dir / writer.file);
      if (now != states.after) {
        // Refused: the old file whole, a failure status (its message cannot reach a full disk
        // either: standard error is written by the same failing call), no temporary file.
        EXPECT_EQ(now, states.before) << inject;
        EXPECT_NE(full.status, 0) << inject;
        ++refusals;
      }
      std::vector<std::string> names = namesIn(dir);
      EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& name) {
        return name.find(".zo-") != std::string::npos;
      })) << inject;
      fs::remove_all(dir);
      if (!full.injected) break;
    }
  }
  EXPECT_GT(refusals, 0);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteSteps, ::testing::ValuesIn(writers()),
                         [](const ::testing::TestParamInfo<Writer>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace zo
