// Every writer, killed at each step that touches the file it writes (each open, write, flush,
// close, rename and removal of the file, its temporary file or its directory, counted one call
// at a time) and run against a full disk: the file is afterwards as it was or as it is meant
// to be, never half written, the other files as they were; the next start works and leaves no
// temporary file behind. The faults are injected with strace.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "required_tool.h"
#include "temp_directory.h"
#include "watched_run.h"
#include "writer_fixtures.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"
#include "zo/shared/writer_lock.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::Files;
using test::RunOutcome;
using test::writeDays;
using test::writeTradingDays;

// What differs between two directories, by name ("" when nothing does).
std::string differences(const Files& actual, const Files& expected) {
  std::string text;
  for (const auto& [name, bytes] : actual) {
    const auto other = expected.find(name);
    if (other == expected.end()) {
      text += " " + name + " is extra;";
    } else if (other->second != bytes) {
      text += " " + name + " differs (" + std::to_string(bytes.size()) + " bytes, not " +
              std::to_string(other->second.size()) + ");";
    }
  }
  for (const auto& entry : expected) {
    if (!actual.contains(entry.first)) text += " " + entry.first + " is missing;";
  }
  return text;
}

std::optional<std::string> lookUp(const Files& files, const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

// One writer: its directory, how it is started, and how it tells a failed write.
struct Writer {
  const char* name;
  const char* file;  // the file it writes, in the run's directory
  std::vector<std::string> command;
  test::Environment environment;
  std::function<void(const fs::path&)> setUp;
  // What the user is told when the write fails: not the report of a success.
  std::function<bool(const RunOutcome&)> reportsFailure;
  // A writer of one record in place: its number (the rest of the file stays); 0 for a writer
  // that replaces the whole file.
  std::int64_t recordWritten = 0;
  // The temporary file of its replacement when that has a fixed name.
  std::string fixedTemporary = "";
  // Whether its run started again from what it wrote leaves that as it is (a deletion deletes
  // again).
  bool repeatable = true;
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

Files withoutTemporariesOf(Files files, const Writer& writer) {
  std::erase_if(files, [&](const auto& entry) {
    return test::isTemporaryOf(entry.first, writer.file, writer.fixedTemporary);
  });
  return files;
}

// A writer killed while it held the directory's writer lock leaves the lock file behind: it is
// no temporary file and no change (the kernel let go of the lock with the process, and the
// next writer removes the file as it lets go), so a kill's outcome is judged without it.
Files withoutTheWriterLock(Files files) {
  files.erase(std::string(kWriterLockName));
  return files;
}

std::string binary(const char* name) { return std::string(ZO_BIN_DIR) + "/" + name; }

const test::Environment kHeadless{{"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}};

// The interactive programs end at the end of their key script (status 40); a failed write
// ends them with the platform's error report (status 1).
bool endsWithTheErrorReport(const RunOutcome& outcome) { return outcome.status == 1; }
bool endsInFailure(const RunOutcome& outcome) { return outcome.status != 0; }

// What a replacement of `file` killed in an earlier run left beside it; the writer removes it
// when it starts.
void leaveAnEarlierTemporary(const fs::path& dir, const std::string& file) {
  test::writeFileBytes(dir / ("." + file + ".zo-Ab12Cd"), "half of a file");
}

void writeSettings(const fs::path& dir) {
  test::writeFileBytes(dir / "DEF1", "45,9.25,2,18,12,.04,.7\r\n");
  test::writeFileBytes(dir / "MEM1", "1250,-3,\"AB CD\",\"\",\"E\",\"1\"\r\n");
}

std::vector<Writer> writers() {
  return {
      {"brx_import",
       "BRX.NDX",
       {binary("brx"), "import", "rows.csv", "BRX.NDX"},
       {},
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 3, 250102);
         leaveAnEarlierTemporary(dir, "BRX.NDX");
         test::writeFileBytes(
             dir / "rows.csv",
             "date,adv,dec,vol,upvol,downvol,oex\n2025-01-06,1,1,3,1,1,1\n2025-01-07,2,2,4,1,1,2\n");
       },
       endsInFailure},
      {"plotrix_memo",
       "MEM1",
       {binary("plotrix"), "3"},
       kHeadless,
       [](const fs::path& dir) {
         // 700 days from a date the chart accepts; the chart ends at record 700 and leaves.
         std::string bytes;
         for (int i = 0; i < 700; ++i) {
           appendRecord(bytes, DailyRecord{static_cast<float>(880104 + i), 700, 1500, 2000, 900, 1100, 300});
         }
         test::writeFileBytes(dir / "BRX.NDX", bytes);
         saveChartDefaults(ChartDefaults{}, dir / "DEF1");
         saveUserMemo(UserMemo{650, 7, "keep", "", "E", "1"}, dir / "MEM1");
         leaveAnEarlierTemporary(dir, "MEM1");
         test::writeFileBytes(dir / "keys.txt", "700<Enter>n");
       },
       endsWithTheErrorReport},
      // A day typed by hand, appended as record 6 by one write in place.
      {"keyin_manual_day",
       "BRX.NDX",
       {binary("keyin")},
       kHeadless,
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 5, 960101);
         leaveAnEarlierTemporary(dir, "BRX.NDX");
         test::writeFileBytes(dir / "keys.txt",
                              "<F8>6<Enter>960108,1393,736,329.12,208.24,80.23,396.89<Enter>YW");
       },
       endsWithTheErrorReport,
       6},
      // A one-day download appended by a replacement of the whole file. Over 510 days, so
      // that the same download imported again lands on the same record.
      {"keyin_import",
       "BRX.NDX",
       {binary("keyin")},
       kHeadless,
       [](const fs::path& dir) {
         using namespace std::chrono;
         writeTradingDays(dir / "BRX.NDX", 520, year{2013} / November / 1);
         leaveAnEarlierTemporary(dir, "BRX.NDX");
         test::writeFileBytes(dir / "BRX.TXT", test::kOneDayDownload);
         test::writeFileBytes(dir / "keys.txt", "<F7>xW");
       },
       endsWithTheErrorReport},
      // Record 3's advancing issues and index close typed anew (the first and the last field
      // change) and written over it.
      {"amendr_record",
       "BRX.NDX",
       {binary("amendr")},
       {{"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}, {"ZO201_TRACE", "../trace.txt"}},
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 5, 960101);
         test::writeFileBytes(dir / "keys.txt",
                              "<Space>3<Enter>N<Ctrl+Y>960103,2126,1400,3000,1500,1400,612<Enter>YW");
       },
       [](const RunOutcome& outcome) {
         return outcome.trace.find("RECORD 3 WAS NOT WRITTEN") != std::string::npos &&
                outcome.trace.find("FILE UPDATED") == std::string::npos;
       },
       3},
      // Record 3 of 6 deleted: the daily file rewritten through PRUNER's fixed temporary file,
      // one left by an earlier run beside it. Started again it deletes another record.
      {"pruner_record",
       "BRX.NDX",
       {binary("pruner")},
       {{"ZO201_DISPLAY", "headless"}, {"ZO201_KEYS", "keys.txt"}, {"ZO201_TRACE", "../trace.txt"}},
       [](const fs::path& dir) {
         writeDays(dir / "BRX.NDX", 6, 960101);
         test::writeFileBytes(dir / "BRX.$$$", "half of an earlier deletion");
         test::writeFileBytes(dir / "keys.txt", "<Space>3<Enter><Space><Idle><Enter>");
       },
       [](const RunOutcome& outcome) {
         return outcome.trace.find("THE RECORD WAS NOT DELETED") != std::string::npos &&
                outcome.trace.find("File conversion complete.") == std::string::npos;
       },
       0,
       "BRX.$$$",
       false},
      {"setvals_defaults",
       "DEF1",
       {binary("setvals")},
       kHeadless,
       [](const fs::path& dir) {
         writeSettings(dir);
         leaveAnEarlierTemporary(dir, "DEF1");
         test::writeFileBytes(dir / "keys.txt", "<Down><Space>31<Enter>Q");
       },
       endsWithTheErrorReport},
      // The printer choice, kept in MEM1.
      {"setvals_printer",
       "MEM1",
       {binary("setvals")},
       kHeadless,
       [](const fs::path& dir) {
         writeSettings(dir);
         leaveAnEarlierTemporary(dir, "MEM1");
         test::writeFileBytes(dir / "keys.txt", "<F3>L2Y");
       },
       endsWithTheErrorReport},
  };
}

// An undisturbed run: the directory before and after it, and the steps that touch the file.
struct Reference {
  fs::path dir;  // where it ran (gone)
  Files before, after;
  int status = -1;       // of the run from `before`
  int againStatus = -1;  // of a run started again from `after`
  Files again;           // the directory after that run
  std::vector<test::FileCall> steps;
};

Reference referenceOf(const Writer& writer, const fs::path& root) {
  const fs::path dir = root / "reference";
  fs::create_directory(dir);
  writer.setUp(dir);
  Reference reference;
  reference.dir = dir;
  reference.before = test::filesIn(dir);
  const RunOutcome outcome = test::runIn(dir, writer.command, writer.environment, true);
  reference.status = outcome.status;
  reference.after = test::filesIn(dir);
  EXPECT_EQ(withoutTemporariesOf(reference.after, writer), reference.after)
      << "a temporary file stands beside " << writer.file << " after an undisturbed run";
  EXPECT_FALSE(reference.after.contains(std::string(kWriterLockName)))
      << "the writer lock file stands after an undisturbed run";
  for (const test::FileCall& call : test::fileCallsOf(outcome.log)) {
    if (test::touchesFile(call.line, writer.file, dir, writer.fixedTemporary))
      reference.steps.push_back(call);
  }
  EXPECT_FALSE(writer.reportsFailure(outcome))
      << "an undisturbed write is reported as failed, status " << outcome.status << ": " << outcome.err;
  const RunOutcome again = test::runIn(dir, writer.command, writer.environment, false);
  reference.againStatus = again.status;
  reference.again = test::filesIn(dir);
  if (writer.repeatable) {
    EXPECT_EQ(differences(reference.again, reference.after), "")
        << "started again, the writer does not settle";
  }
  fs::remove_all(dir);
  return reference;
}

// The writer changes its file; one writing in place changes that record and nothing else.
void expectAWriteOfItsFile(const Writer& writer, const Reference& reference) {
  const std::string before = lookUp(reference.before, writer.file).value_or("");
  const std::string after = lookUp(reference.after, writer.file).value_or("");
  ASSERT_NE(before, after) << "the writer changed nothing";
  if (writer.recordWritten == 0) return;
  const auto start = static_cast<std::size_t>((writer.recordWritten - 1) * kRecordSize);
  EXPECT_EQ(after.size(), std::max(before.size(), start + kRecordSize));
  EXPECT_EQ(after.substr(0, start), before.substr(0, start));
  EXPECT_EQ(after.substr(start + kRecordSize), before.substr(std::min(before.size(), start + kRecordSize)));
}

// The fault fell on the step it was meant for: the run's call of that name and number is the
// one the undisturbed run made (the runs make the same calls in the same order).
void expectFaultAt(const test::FileCall& step, const RunOutcome& outcome, const fs::path& dir,
                   const Reference& reference) {
  const std::vector<test::FileCall> calls = test::fileCallsOf(outcome.log);
  const auto hit = std::find_if(calls.begin(), calls.end(), [&](const test::FileCall& call) {
    return call.call == step.call && call.number == step.number;
  });
  ASSERT_NE(hit, calls.end()) << "the run made no " << step.call << " number " << step.number;
  EXPECT_EQ(test::callText(hit->line, dir), test::callText(step.line, reference.dir));
  EXPECT_TRUE(hit->line.find("(INJECTED)") != std::string::npos ||
              outcome.log.find("+++ killed by SIGKILL +++") != std::string::npos)
      << "not injected: " << hit->line;
}

std::string stepName(const test::FileCall& step) { return step.call + "-" + std::to_string(step.number); }

class WriteSteps : public ::testing::TestWithParam<Writer> {};

TEST_P(WriteSteps, AKillAtEachStepLeavesTheFileWholeAndTheNextStartWorks) {
  ZO_REQUIRE_TOOL(test::straceAvailable(), "strace is not installed");
  const Writer& writer = GetParam();
  test::TempDir root("zo-write-steps");
  const Reference reference = referenceOf(writer, root.path());
  expectAWriteOfItsFile(writer, reference);
  ASSERT_TRUE(std::any_of(reference.steps.begin(), reference.steps.end(), [](const test::FileCall& step) {
    return step.call == "write" || step.call == "pwrite64";
  })) << "no write of the file among its steps";
  const std::optional<std::string> before = lookUp(reference.before, writer.file);
  const std::optional<std::string> after = lookUp(reference.after, writer.file);
  for (const test::FileCall& step : reference.steps) {
    const fs::path dir = root.path() / stepName(step);
    fs::create_directory(dir);
    writer.setUp(dir);
    const std::string inject = step.call + ":signal=SIGKILL:when=" + std::to_string(step.number);
    const RunOutcome killed = test::runIn(dir, writer.command, writer.environment, true, inject);
    expectFaultAt(step, killed, dir, reference);
    EXPECT_EQ(killed.status, 128 + SIGKILL) << inject;

    Files files = withoutTheWriterLock(withoutTemporariesOf(test::filesIn(dir), writer));
    const std::optional<std::string> now = lookUp(files, writer.file);
    EXPECT_TRUE(now == before || now == after) << writer.file << " half written by " << inject;
    // Every other file as it was; a temporary file may stand beside it until the next start.
    files.erase(writer.file);
    Files others = withoutTemporariesOf(reference.before, writer);
    others.erase(writer.file);
    EXPECT_EQ(differences(files, others), "") << "other files changed by " << inject;

    // The next start runs as it would from the file the kill left, and leaves the directory
    // as an undisturbed run does.
    const RunOutcome next = test::runIn(dir, writer.command, writer.environment, false);
    EXPECT_EQ(next.status, now == before ? reference.status : reference.againStatus)
        << "after " << inject << ": " << next.err;
    EXPECT_EQ(differences(test::filesIn(dir), now == before ? reference.after : reference.again), "")
        << "after " << inject;
    fs::remove_all(dir);
  }
}

TEST_P(WriteSteps, AFullDiskAtEachWriteLeavesTheFileAsItWasAndFails) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer runtime writes to an internal pipe of its own; the injected failure hits
  // that write first, and the runtime's failed check ends the program with status 0.
  GTEST_SKIP() << "write failures cannot be injected under the address sanitizer";
#endif
  ZO_REQUIRE_TOOL(test::straceAvailable(), "strace is not installed");
  const Writer& writer = GetParam();
  test::TempDir root("zo-full-disk");
  const Reference reference = referenceOf(writer, root.path());
  int refusals = 0;
  for (const test::FileCall& step : reference.steps) {
    if (step.call != "write" && step.call != "pwrite64" && step.call != "fsync" && step.call != "fdatasync")
      continue;
    const fs::path dir = root.path() / stepName(step);
    fs::create_directory(dir);
    writer.setUp(dir);
    // This write of the file and every one after it fails, whatever file it is for.
    const std::string inject = step.call + ":error=ENOSPC:when=" + std::to_string(step.number) + "+";
    const RunOutcome full = test::runIn(dir, writer.command, writer.environment, true, inject);
    expectFaultAt(step, full, dir, reference);
    const Files files = test::filesIn(dir);
    if (test::touchesDirectory(step.line, reference.dir) && files == reference.after) {
      // The flush of the directory after the rename: the new file stands.
      continue;
    }
    if (test::onTheWriterLock(step.line) && files == reference.after && !writer.reportsFailure(full)) {
      // The note of who holds the writer lock, which only a writer kept waiting reads, could
      // not be written: the lock holds all the same, and the write went on (a writer whose
      // own writes come after it in the same call fails at them and is judged below).
      continue;
    }
    // Refused: everything as before, no temporary file (an earlier one is removed at the
    // start), and the user is not told of a success (the message itself may not get through:
    // standard error fails alike).
    EXPECT_EQ(differences(files, withoutTemporariesOf(reference.before, writer)), "") << inject;
    EXPECT_TRUE(writer.reportsFailure(full)) << inject << ": status " << full.status;
    ++refusals;
    fs::remove_all(dir);
  }
  EXPECT_GT(refusals, 0);
}

// The note in the lock file differs from run to run by the writer's process number, whose
// digits change its length: calls that differ only there are the same step.
TEST(WatchedCalls, TheLockHoldersNoteReadsTheSameWhateverTheProcessNumber) {
  const fs::path dir = "/tmp/run";
  const auto note = [&](const std::string& pid) {
    const std::string text = pid + " BRX.NDX\\n";
    return test::callText("4242  pwrite64(7</tmp/run/.zo201.lock>, \"" + text + "\", " +
                              std::to_string(text.size() - 1) + ", 0) = " + std::to_string(text.size() - 1),
                          dir);
  };
  EXPECT_EQ(note("99999"), "pwrite64(7<DIR/.zo201.lock>, \"PID BRX.NDX\\n\", LENGTH, 0)");
  EXPECT_EQ(note("100000"), note("99999"));
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteSteps, ::testing::ValuesIn(writers()),
                         [](const ::testing::TestParamInfo<Writer>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace zo
