// GUIDEM and GUIDEX run headless as the built programs, started as the main menu starts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session.h"

namespace zo::help {
namespace {

namespace fs = std::filesystem;
using zo::test::SessionResult;
using zo::test::SessionSetup;
using zo::test::TraceScreen;

// Only the fixed part of the header row is given; the tests compare it from the second character
// on and ignore what follows it.
constexpr const char* kHeader = "ZO201 HELP FILES        MAIN MENU <ESC>        MOVE:";

// A private program directory: copies of the two help programs and a main menu that only
// notes that it was started, so a test sees the switch without running the real menu.
class HelpSessions : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run at the same time apart.
  static void SetUpTestSuite() {
    binDir_ = fs::temp_directory_path() / ("zo_help_sessions_" + std::to_string(::getpid()));
    fs::remove_all(binDir_);  // a left-over of an earlier run with the same process id would hold its notes
    fs::create_directories(binDir_);
    for (const char* program : {"guidem", "guidex"}) {
      fs::copy_file(fs::path(ZO_BIN_DIR) / program, binDir_ / program, fs::copy_options::overwrite_existing);
    }
    const fs::path menu = binDir_ / "vadoz";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be started. It writes into its current directory, which is why run() looks for the
    // note in workDir.
    std::ofstream(menu) << "#!/bin/sh\necho \"main menu started with $#\" >> vadoz_started.txt\n";
    fs::permissions(menu, fs::perms::owner_all);
  }
  static void TearDownTestSuite() { fs::remove_all(binDir_); }

  SessionResult run(const std::string& program, int handOver, const std::string& keys) {
    SessionSetup setup;
    setup.program = program;
    // Each test and hand-over value gets its own directory, so a note from value 0 can't be
    // mistaken for one from value 5. A second run with the same pair in one test would find the
    // first one's note.
    setup.workDir =
        binDir_ / ("work_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(handOver));
    setup.keys = keys;
    setup.handOverValue = handOver;
    setup.binDir = binDir_;
    setup.timeout = std::chrono::seconds(30);
    SessionResult result = zo::test::runSession(setup);
    // Set anew by each run, so it speaks only for the latest one.
    mainMenuStarted_ = fs::exists(setup.workDir / "vadoz_started.txt");
    return result;
  }

  static fs::path binDir_;
  bool mainMenuStarted_ = false;
};

fs::path HelpSessions::binDir_;

TEST_F(HelpSessions, GuidemTopicOneEndsOnItsClosingLineAndEscReturnsToTheMainMenu) {
  const SessionResult result = run("guidem", 1, "<Down>\n<End>\n<PgDn>\n<Esc>\n");
  ASSERT_FALSE(result.timedOut);
  const std::vector<TraceScreen> screens = result.screens();
  ASSERT_GE(screens.size(), 4u);
  EXPECT_EQ(screens[0].rowText(1).substr(1, std::string(kHeader).size()), kHeader);
  EXPECT_EQ(screens[0].fg(1, 1), 4);
  EXPECT_EQ(screens[0].bg(1, 80), 7);
  EXPECT_EQ(screens[0].rowText(2), "    MAIN MENU HELP");
  EXPECT_EQ(screens[0].fg(2, 1), 14);
  // The corner cell shows that the background reaches the end of the page's last row.
  EXPECT_EQ(screens[0].bg(25, 80), 1);
  EXPECT_EQ(screens[1].rowText(2), "    GENERAL INFORMATION");
  EXPECT_EQ(screens[2].rowText(25), "    end");
  EXPECT_EQ(screens[3].rows, screens[2].rows);  // PgDn goes no further
  EXPECT_EQ(result.switches(), (std::vector<std::string>{"VADOZ.EXE"}));
  EXPECT_TRUE(mainMenuStarted_);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(HelpSessions, GuidemTopicsTwoToFourAreFixedPages) {
  const char* const headings[] = {"    ONE DAY CHARTS", "    THREE DAY CHARTS", "    DEFAULT HELP"};
  for (int topic = 2; topic <= 4; ++topic) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    const SessionResult result = run("guidem", topic, "<PgDn>\n<End>\n<Down>\n<Esc>\n");
    const std::vector<TraceScreen> screens = result.screens();
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens[0].rowText(2), headings[topic - 2]);
    // Screens 1 to 3 follow PgDn, End and Down; a topic whose first and last top line are equal
    // has nowhere to go.
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(screens[k].rows, screens[0].rows);
    EXPECT_EQ(result.switches(), (std::vector<std::string>{"VADOZ.EXE"}));
  }
}

TEST_F(HelpSessions, GuidemWithoutATopicShowsNothingAndEnds) {
  for (const int value : {0, 5}) {
    SCOPED_TRACE("hand-over value " + std::to_string(value));
    const SessionResult result = run("guidem", value, "<Esc>\n");
    ASSERT_FALSE(result.timedOut);
    EXPECT_FALSE(result.anyScreenShows("HELP FILES"));
    EXPECT_TRUE(result.switches().empty());
    EXPECT_FALSE(mainMenuStarted_);
    // Ending without a topic counts as success, unlike running out of keys, which gives 40.
    EXPECT_EQ(result.exitStatus, 0);
  }
}

TEST_F(HelpSessions, GuidexShowsTheExitMenuHelpAndReturnsToTheMainMenu) {
  const SessionResult result = run("guidex", 0, "<End>\n<Down>\n<Home>\n<Esc>\n");
  const std::vector<TraceScreen> screens = result.screens();
  ASSERT_GE(screens.size(), 4u);
  EXPECT_EQ(screens[0].rowText(1).substr(1, std::string(kHeader).size()), kHeader);
  EXPECT_EQ(screens[0].rowText(2), "     EXIT MENU HELP");
  EXPECT_EQ(screens[1].rowText(25), "END");
  EXPECT_EQ(screens[2].rows, screens[1].rows);
  // Home, pressed on the last page, brings back the opening page row for row.
  EXPECT_EQ(screens[3].rows, screens[0].rows);
  EXPECT_EQ(result.switches(), (std::vector<std::string>{"VADOZ.EXE"}));
  EXPECT_TRUE(mainMenuStarted_);
}

TEST_F(HelpSessions, AScriptThatRunsOutEndsTheViewerWithoutHanging) {
  // With no Esc in the script, the viewer asks for a key that is no longer there.
  const SessionResult result = run("guidem", 1, "<PgDn>\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 40);
  // One page on: line 25 of the text at the top, a blank line before the backups heading.
  EXPECT_EQ(result.lastScreen().rowText(2), "");
  EXPECT_EQ(result.lastScreen().rowText(3), "    MAKING BACKUPS");
}

}  // namespace
}  // namespace zo::help
