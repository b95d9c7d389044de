// AMENDR against another writer: between reading the record and writing it back, another
// program changes the daily file. The write is refused with the reason, the file stays as the
// other program left it and "FILE UPDATED" never shows; with nothing changed, the record is
// written. The other program's change is made as the user presses W.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "file_bytes.h"
#include "keys_with_a_change.h"
#include "temp_directory.h"
#include "zo/amendr/amendr.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/writer_lock.h"

namespace zo::amendr {
namespace {

namespace fs = std::filesystem;

using test::KeysWithAChange;
using test::WorkingIn;

DailyRecord dayOf(int n) {
  const auto v = static_cast<float>(n);
  return {960100 + v, 1000 + v, 500 + v, 300 + v, 200 + v, 100 + v, 400 + v};
}

std::vector<DailyRecord> days(int first, int last) {
  std::vector<DailyRecord> records;
  for (int n = first; n <= last; ++n) records.push_back(dayOf(n));
  return records;
}

void putRecord(const fs::path& file, std::int64_t n, const DailyRecord& record) {
  const RecordBytes bytes = encodeRecord(record);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>((n - 1) * kRecordSize)), kRecordSize);
  ::close(fd);
}

// Rows 22 on from column 8, as one text.
std::string messageOf(const platform::Screen& screen) {
  std::string text;
  for (int r = 22; r <= 24; ++r) {
    std::string row;
    for (int c = 8; c <= platform::kColumns; ++c) row += static_cast<char>(screen.at(r, c).ch);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) text += (text.empty() ? "" : " ") + row;
  }
  return text;
}

struct Change {
  const char* name;
  std::function<void(const fs::path& file, std::optional<WriterLock>& lock)> make;
  std::string refusal;  // "" when the write goes ahead
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

const std::string kChanged = "BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.";

std::vector<Change> changes() {
  return {
      {"nothing_changed", [](const fs::path&, std::optional<WriterLock>&) {}, ""},
      // Another AMENDR wrote the same record meanwhile: the file is the same, its bytes not.
      {"the_records_bytes_changed",
       [](const fs::path& file, std::optional<WriterLock>&) { putRecord(file, 3, dayOf(33)); }, kChanged},
      // PRUNER deleted record 1: the day that was record 4 is now record 3.
      {"the_file_replaced_by_a_deletion",
       [](const fs::path& file, std::optional<WriterLock>&) {
         test::writeFileBytes(file.string() + ".new", encodeRecords(days(2, 5)));
         fs::rename(file.string() + ".new", file);
       },
       kChanged},
      // Replaced by a file of the same bytes: a new file all the same.
      {"the_file_replaced_by_the_same_bytes",
       [](const fs::path& file, std::optional<WriterLock>&) {
         test::writeFileBytes(file.string() + ".new", test::fileBytes(file));
         fs::rename(file.string() + ".new", file);
       },
       kChanged},
      {"the_file_shortened_in_place", [](const fs::path& file,
                                         std::optional<WriterLock>&) { fs::resize_file(file, 2 * kRecordSize); },
       kChanged},
      {"a_day_appended_in_place",
       [](const fs::path& file, std::optional<WriterLock>&) { putRecord(file, 6, dayOf(6)); }, kChanged},
      // Another writer holds the lock for the whole write: AMENDR waits, then refuses.
      {"another_writer_holds_the_lock",
       [](const fs::path& file, std::optional<WriterLock>& lock) { lock.emplace(file.parent_path() / "DEF1"); },
       "DEF1 IS BEING CHANGED BY ANOTHER PROGRAM (pid " + std::to_string(::getpid()) +
           "). TRY AGAIN WHEN IT HAS FINISHED."},
  };
}

// AMENDR run in `dir` on `console` until it switches; the program it switches to.
std::string runAmendrIn(const fs::path& dir, platform::TextConsole& console) {
  platform::GraphicsCanvas canvas;
  platform::Machine machine{console, canvas, 0};
  const WorkingIn working(dir);
  try {
    runAmendr(machine);
  } catch (const platform::ProgramSwitchRequest& request) {
    return request.programFile;
  }
  return "";
}

class AmendrAgainstAnotherWriter : public ::testing::TestWithParam<Change> {};

TEST_P(AmendrAgainstAnotherWriter, WritesOnlyOverTheRecordItRead) {
  const Change& change = GetParam();
  test::TempDir dir("zo-amendr-change");
  const fs::path file = dir / "BRX.NDX";
  test::writeFileBytes(file, encodeRecords(days(1, 5)));
  std::optional<WriterLock> otherWriter;

  test::ConsoleOver<KeysWithAChange> console('W', [&] { change.make(file, otherWriter); });
  // Record 3 shown, Y, the values written as shown with W, then M (or any key) for the menu.
  console.keys->addText(" 3\rYWM");
  const std::string switchedTo = runAmendrIn(dir.path(), console.console);
  EXPECT_EQ(switchedTo, "VADOZ.EXE");
  const std::string shown = messageOf(console.record.screensAtKeys.back());
  if (change.refusal.empty()) {
    EXPECT_EQ(test::fileBytes(file), encodeRecords(days(1, 5))) << "the same values written over record 3";
    EXPECT_EQ(shown, "FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
    return;
  }
  EXPECT_EQ(shown, "RECORD 3 WAS NOT WRITTEN: " + change.refusal + " PRESS A KEY FOR THE MAIN MENU.");
  EXPECT_EQ(console.record.screensAtKeys.back().at(22, 8).fg, 12);
  // The file as the other program left it: make the same change on a copy of the original.
  test::TempDir expectedDir("zo-amendr-expected");
  test::writeFileBytes(expectedDir / "BRX.NDX", encodeRecords(days(1, 5)));
  std::optional<WriterLock> unused;
  if (!otherWriter) change.make(expectedDir / "BRX.NDX", unused);
  EXPECT_EQ(test::fileBytes(file), test::fileBytes(expectedDir / "BRX.NDX"));
}

// Another program shortens the file between the count AMENDR shows and its read of the record
// typed: the record number is asked again against the file as it is now, instead of the run
// ending in an error report.
TEST(AmendrAgainstAShorterFile, AsksForTheRecordNumberAgainWhenTheTypedOneIsGone) {
  test::TempDir dir("zo-amendr-shorter");
  const fs::path file = dir / "BRX.NDX";
  test::writeFileBytes(file, encodeRecords(days(1, 5)));
  test::ConsoleOver<KeysWithAChange> console('\r', [&] { test::writeFileBytes(file, encodeRecords(days(1, 4))); });
  console.keys->addText(" 5\r3\rYWM");
  const std::string switchedTo = runAmendrIn(dir.path(), console.console);
  EXPECT_EQ(switchedTo, "VADOZ.EXE");
  bool askedAgain = false;
  for (const platform::Screen& screen : console.record.screensAtKeys) {
    std::string row;
    for (int c = 1; c <= platform::kColumns; ++c) row += static_cast<char>(screen.at(2, c).ch);
    askedAgain = askedAgain || row.find("LAST RECORD NUMBER IS  4 ") != std::string::npos;
  }
  EXPECT_TRUE(askedAgain) << "the question asked again with the file's new last record";
  EXPECT_EQ(messageOf(console.record.screensAtKeys.back()), "FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  EXPECT_EQ(test::fileBytes(file), encodeRecords(days(1, 4)));
}

INSTANTIATE_TEST_SUITE_P(Cases, AmendrAgainstAnotherWriter, ::testing::ValuesIn(changes()),
                         [](const ::testing::TestParamInfo<Change>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace zo::amendr
