// KEYIN with another writer at work in its directory, run headless: while the other one holds
// the writer lock, W waits a moment and is refused with its message; a daily file the other
// one changed between the screen KEYIN read it for and W is never written (no day placed on
// the wrong record, no records of zeros), and KEYIN says so instead of "FILE UPDATED".
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keyin_fixtures.h"
#include "keyin_session.h"

namespace zo::keyin {
namespace {

namespace fs = std::filesystem;
using testing::breadthDays;
using testing::breadthFile;
using testing::download;
using testing::KeyinRun;
using testing::runKeyinBesideAWriter;

const std::string kDaily = breadthFile();  // 742 days, the last 151111
constexpr const char* kLine = "151112,1393,736,329.12,208.24,80.23,396.89";
const DailyRecord kDay{151112, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f};

std::string busyMessage() {
  return "BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM (pid " + std::to_string(::getpid()) + ").";
}
constexpr const char* kChanged = "BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.";

bool anyScreenShows(const KeyinRun& run, std::string_view text) { return run.screenShowing(text) != nullptr; }

// What the other writer did while KEYIN waited for it.
struct Change {
  const char* name;
  std::function<std::optional<std::string>()> bytes;  // the daily file it leaves; none: removed
};

void makeChange(const Change& change, const fs::path& dir) {
  const fs::path daily = dir / "BRX.NDX";
  const std::optional<std::string> bytes = change.bytes();
  if (!bytes) {
    fs::remove(daily);
    return;
  }
  // A whole-file replacement, as PRUNER, an import or brx make it.
  testing::writeBytes(dir / "new.tmp", *bytes);
  fs::rename(dir / "new.tmp", daily);
}

std::string withoutRecord(std::size_t number) {
  std::vector<DailyRecord> days = breadthDays();
  days.erase(days.begin() + static_cast<std::ptrdiff_t>(number - 1));
  return encodeRecords(days);
}

std::string withFirstRecordChanged() {
  std::vector<DailyRecord> days = breadthDays();
  days[0].adv += 1;
  return encodeRecords(days);
}

const Change kChanges[] = {
    {"shrunk", [] { return breadthFile(100); }},
    {"a_record_deleted", [] { return withoutRecord(100); }},
    {"grown_by_a_day", [] { return encodeRecords(breadthDays()) + encodeRecords(std::vector<DailyRecord>{kDay}); }},
    {"replaced_by_one_as_long", [] { return withFirstRecordChanged(); }},
    {"removed", [] { return std::optional<std::string>(); }},
};

std::string nameOf(const ::testing::TestParamInfo<Change>& info) { return info.param.name; }

TEST(KeyinBesideAWriter, ATypedDayIsRefusedWhileAnotherProgramWritesAndWMayBeTriedAgain) {
  const KeyinRun run =
      runKeyinBesideAWriter(std::string("<F8>743<Enter>") + kLine + "<Enter>YW", {kDaily, {}});
  ASSERT_FALSE(run.screens.empty());
  const test::TraceScreen& refused = run.screens.back();
  EXPECT_EQ(refused.rowText(22), " " + busyMessage());
  EXPECT_EQ(refused.rowText(23), " TRY AGAIN WHEN IT HAS FINISHED.");
  EXPECT_EQ(refused.fg(22, 2), 12);
  // Still at the question: W tries again, E edits.
  EXPECT_EQ(refused.rowText(21), " PRESS  W  TO WRITE THE FILE;  OR  E  TO EDIT THE NUMBERS FIRST.");
  EXPECT_EQ(refused.wait, "onekey");
  EXPECT_FALSE(anyScreenShows(run, "FILE UPDATED"));
  EXPECT_EQ(run.dailyAfter, kDaily);
  EXPECT_EQ(run.directoryAfter, std::vector<std::string>{"BRX.NDX"});
}

class TypedDayBesideAChange : public ::testing::TestWithParam<Change> {};

// The record number was chosen against the file as it was: refused, and asked again against
// the file as it is now, where the day is then written.
TEST_P(TypedDayBesideAChange, IsRefusedAndTheRecordNumberAskedAgainstTheFileAsItIsNow) {
  const std::optional<std::string> changed = GetParam().bytes();
  const std::int64_t count = changed ? static_cast<std::int64_t>(changed->size()) / kRecordSize : 0;
  const std::string next = std::to_string(count + 1);
  const KeyinRun run = runKeyinBesideAWriter(
      std::string("<F8>743<Enter>") + kLine + "<Enter>YWx" + next + "<Enter>" + kLine + "<Enter>YW", {kDaily, {}},
      "TO EDIT THE NUMBERS FIRST.", [this](const fs::path& dir) { makeChange(GetParam(), dir); });
  const std::size_t refused = run.indexShowing(kChanged);
  ASSERT_LT(refused, run.screens.size());
  EXPECT_EQ(run.screens[refused].rowText(22), std::string(" ") + kChanged);
  EXPECT_EQ(run.screens[refused].rowText(23), " PRESS A KEY TO TYPE THE RECORD NUMBER AGAIN.");
  const std::size_t askedAgain = run.indexShowing("NEXT RECORD NUMBER SHOULD BE  " + next, refused);
  ASSERT_LT(askedAgain, run.screens.size());
  EXPECT_GT(run.indexShowing("FILE UPDATED"), askedAgain)
      << "no success before the day is typed again against the file as it is";
  // Nothing written into the changed file but the day, at the number asked for afterwards.
  std::string expected = changed.value_or("");
  expected += encodeRecords(std::vector<DailyRecord>{kDay});
  EXPECT_EQ(run.dailyAfter, expected);
}

INSTANTIATE_TEST_SUITE_P(Manual, TypedDayBesideAChange, ::testing::ValuesIn(kChanges), nameOf);

TEST(KeyinBesideAWriter, AnImportIsRefusedWhileAnotherProgramWrites) {
  const KeyinRun run = runKeyinBesideAWriter("<F7>xW", {kDaily, download("one_day.TXT")});
  const std::size_t refused = run.indexShowing(busyMessage());
  ASSERT_LT(refused, run.screens.size());
  const test::TraceScreen& screen = run.screens[refused];
  EXPECT_EQ(screen.rowText(10), " " + busyMessage());
  EXPECT_EQ(screen.rowText(11), " TRY AGAIN WHEN IT HAS FINISHED.");
  EXPECT_EQ(screen.fg(10, 2), 12);
  EXPECT_EQ(screen.rowText(13), " NOTHING HAS BEEN WRITTEN TO BRX.NDX.");
  EXPECT_EQ(screen.rowText(25), "");  // the question to write has gone with the review
  EXPECT_FALSE(anyScreenShows(run, "DATA FILE UPDATED."));
  EXPECT_EQ(run.dailyAfter, kDaily);
}

class ImportBesideAChange : public ::testing::TestWithParam<Change> {};

// The download was placed against the file as it was: refused at W, the file left as the other
// program left it (above all no records of zeros where it shrank or vanished).
TEST_P(ImportBesideAChange, IsRefusedAndTheFileLeftAsTheOtherProgramLeftIt) {
  const KeyinRun run = runKeyinBesideAWriter("<F7>xxxW<Enter>", {kDaily, download("multi_day_twelve.TXT")},
                                             "TO START OVER.", [this](const fs::path& dir) { makeChange(GetParam(), dir); });
  const std::size_t refused = run.indexShowing(kChanged);
  ASSERT_LT(refused, run.screens.size());
  EXPECT_EQ(run.screens[refused].rowText(10), std::string(" ") + kChanged);
  EXPECT_TRUE(run.screens[refused].contains("NOTHING HAS BEEN WRITTEN TO BRX.NDX."));
  EXPECT_FALSE(anyScreenShows(run, "DATA FILE UPDATED."));
  EXPECT_EQ(run.dailyAfter, GetParam().bytes());
  EXPECT_EQ(run.result.switches(), std::vector<std::string>{"KEYIN.EXE"});  // a fresh start after the key
}

INSTANTIATE_TEST_SUITE_P(Auto, ImportBesideAChange, ::testing::ValuesIn(kChanges), nameOf);

}  // namespace
}  // namespace zo::keyin
