// The Data menu's import, run headless as the built program in a directory of its own: the
// CSV files offered, brx import's dry run shown, the days written on Y only, brx's own words
// for a refusal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "session.h"
#include "temp_directory.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/settings_files.h"
#include "zo/vadoz/import_screen.h"

namespace zo::vadoz {
namespace {

namespace fs = std::filesystem;
using test::SessionResult;
using test::TraceScreen;

// With the highlight starting on the first item, Up wraps round to the last of the Data menu's
// five, so these keys reach the import only while it stays last in the table.
constexpr const char* kOpenImport = "<Alt+D><Up><Enter>";  // the Data menu's last item

class ImportSession : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so files made by one test are not in the way
  // of the next; two runs within one test do share the directory.
  test::TempDir work{"zo-import"};

  // The plain copy_file throws when the target already exists, so a name can be used only once in
  // a test.
  void copySample(const std::string& name) {
    fs::copy_file(fs::path(ZO_TEST_DATA_DIR) / "breadth.csv", work.path() / name);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // session starts.
  void write(const std::string& name, const std::string& text) { std::ofstream(work.path() / name) << text; }
  // Each call starts a new session on the same directory, so a second run finds whatever the first
  // one left there.
  SessionResult run(const std::string& keys) {
    test::SessionSetup setup;
    setup.program = "vadoz";
    setup.workDir = work.path();
    setup.keys = keys;
    setup.timeout = std::chrono::seconds(20);
    return test::runSession(setup);
  }
  // Opens the file anew on each call, so the count comes from the disk and not from what the
  // program said on its screens.
  std::int64_t records() const { return DailyFile(work.path() / "BRX.NDX").recordCount(); }
  // The first screen that shows `text`.
  static TraceScreen screenWith(const SessionResult& result, const std::string& text) {
    // Returns a copy, which stays usable after the result is reassigned. ADD_FAILURE marks the
    // test failed without ending it, and unlike FAIL it may stand in a function that returns a
    // value; the caller then goes on with a default TraceScreen.
    for (const TraceScreen& screen : result.screens()) {
      if (screen.contains(text)) return screen;
    }
    ADD_FAILURE() << "no screen shows " << text << "\n" << result.output;
    return {};
  }
};

TEST_F(ImportSession, BringsAListedCsvIntoAnEmptyDirectoryOnConfirmation) {
  copySample("nyse.csv");
  write("notes.txt", "not offered");
  // The 1 picks nyse.csv by its place in the list, which holds because notes.txt is not listed
  // before it. The final y answers the question without an Enter.
  const SessionResult result = run(std::string(kOpenImport) + "1<Enter>y");
  ASSERT_FALSE(result.timedOut) << result.output;
  const TraceScreen offer = screenWith(result, "CSV FILES IN THIS DIRECTORY:");
  // findRow gives the row number, counted from 1, and 0 when no row has the text, so "not 0" means
  // found.
  EXPECT_NE(offer.findRow("  1  nyse.csv"), 0);
  EXPECT_FALSE(offer.contains("notes.txt"));
  const TraceScreen dryRun = screenWith(result, "IMPORT THESE DAYS INTO BRX.NDX (Y/N)?");
  EXPECT_NE(dryRun.findRow("BRX.NDX: 742 records would be added, 2012-12-03 to 2015-11-11"), 0);
  EXPECT_NE(dryRun.findRow("2012-12-03,1192,1826,3027.17,969.15,1937.54,643.37"), 0);
  EXPECT_NE(result.lastScreen().findRow("BRX.NDX: 742 records added, 742 in all"), 0) << "the menu's message";
  // The count is checked a third time, now from the file itself: the dry run, the menu's message
  // and the file must all say 742.
  EXPECT_EQ(records(), 742);
  // The settings a chart needs, written where they were missing.
  EXPECT_TRUE(fs::exists(work.path() / "DEF1"));
  EXPECT_TRUE(fs::exists(work.path() / "MEM1"));
}

TEST_F(ImportSession, NWritesNothingAndEnterAloneGoesBack) {
  copySample("nyse.csv");
  // Here the file is named by typing it, the other way to answer besides its number.
  SessionResult result = run(std::string(kOpenImport) + "nyse.csv<Enter>n");
  EXPECT_NE(result.lastScreen().findRow("nothing imported"), 0) << result.output;
  // An empty answer names no file, so this run ends at the menu without a dry run.
  result = run(std::string(kOpenImport) + "<Enter>");
  EXPECT_NE(result.lastScreen().rowText(1).find("Chart"), std::string::npos) << "back at the menu";
  // Looked at after both runs: only the copied CSV may be there, so neither the daily file nor
  // DEF1 or MEM1 was made along the way.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"nyse.csv"});
}

TEST_F(ImportSession, ARefusalIsShownInBrxsWordsAndNothingIsWritten) {
  write("bad.csv", "date,adv,dec,vol,upvol,downvol,oex\n2025-01-02,1,2,3,1,1,4\n2025-01-03,1,2,x,1,1,4\n");
  const SessionResult result = run(std::string(kOpenImport) + "1<Enter>");
  const TraceScreen refused = screenWith(result, "NOTHING WAS IMPORTED. PRESS A KEY FOR THE MENU.");
  EXPECT_NE(refused.findRow("brx: import: bad.csv: line 3: vol \"x\" is not a number; nothing written to"), 0)
      << result.output;
  EXPECT_FALSE(fs::exists(work.path() / "BRX.NDX"));
}

// One program started in a directory that lacks the days it needs, with the keys that lead it to
// its complaint. A records value of 0 means a file that exists but is empty, which differs from
// -1, no file at all.
struct DeadEnd {
  const char* program;
  int handOver;
  const char* keys;
  int records;          // of the daily file; -1: none
  const char* message;  // the program's own
};

// A new user's directory without days (or with too few for a chart): every program that finds
// none says, on a line just under its own message, how days come in.
TEST(NoDays, EveryProgramThatFindsNoneSaysHowToBringThemIn) {
  const DeadEnd cases[] = {
      {"plotrix", 1, "", -1, "THE DATA FILE BRX.NDX IS MISSING."},
      {"plotrix", 1, "", 3, "A CHART NEEDS AT LEAST 630 RECORDS."},
      {"lister", 0, "<F3>x", -1, "DEVICE ERROR?"},
      {"lister", 0, "<F3>x", 0, "DEVICE ERROR?"},
      {"amendr", 0, "<Space>x", -1, "THERE ARE NO RECORDS IN BRX.NDX TO EDIT."},
      {"pruner", 0, "<Space>1<Enter>", 0, "THE DATA FILE BRX.NDX HOLDS NO RECORDS"},
  };
  for (const DeadEnd& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.records) + " records");
    // A directory as zo201 makes one: the suggested settings, no days.
    test::TempDir work("zo-no-days");
    // The settings are written first so that the days are the only thing the program can miss.
    saveChartDefaults(ChartDefaults{}, work.path() / "DEF1");
    saveUserMemo(UserMemo{}, work.path() / "MEM1");
    if (c.records >= 0) {
      // Opening the stream creates the file, so 0 records leaves an empty one. The stream closes
      // at the end of this block, before the session starts, so the program sees every byte.
      std::ofstream file(work.path() / "BRX.NDX", std::ios::binary);
      for (int r = 1; r <= c.records; ++r) {
        // The dates run 250101, 250102, 250103 for three records; whole numbers of this size are
        // held exactly by a float.
        const DailyRecord record{static_cast<float>(250100 + r), 1, 2, 3, 1, 1, 4};
        const RecordBytes bytes = encodeRecord(record);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
    test::SessionSetup setup;
    setup.program = c.program;
    setup.workDir = work.path();
    setup.keys = c.keys;
    setup.handOverValue = c.handOver;
    setup.timeout = std::chrono::seconds(20);
    const SessionResult result = test::runSession(setup);
    bool shown = false;
    // One screen must show both texts, with the hint one or two rows below the message: for a
    // message on row 12, row 13 or 14 will do. A message that findRow does not find gives 0 and
    // never counts.
    for (const TraceScreen& screen : result.screens()) {
      const int message = screen.findRow(c.message), hint = screen.findRow(kBringDaysIn);
      shown = shown || (message > 0 && hint > message && hint <= message + 2);
    }
    EXPECT_TRUE(shown) << result.output;
  }
}

// Numbers count from 1 and blanks around the answer are dropped. With two files offered, 0 and 3
// name none of them and come back as typed, to be taken as paths; an answer of blanks only becomes
// empty.
TEST(ImportChoice, ANumberFromTheListNamesItsFileAnythingElseIsAPath) {
  const std::vector<std::string> offered{"a.csv", "b.csv"};
  const std::pair<const char*, const char*> cases[] = {
      {"1", "a.csv"}, {" 2 ", "b.csv"}, {"3", "3"}, {"0", "0"}, {"data/x.csv", "data/x.csv"}, {"", ""}, {"  ", ""},
  };
  for (const auto& [answer, file] : cases) EXPECT_EQ(chosenFile(answer, offered), file) << answer;
}

}  // namespace
}  // namespace zo::vadoz
