// The main menu run headless as the built program, to every item: the trace must show the
// switch to the right program with the right hand-over value, and the program must start.
// Each run gets its own program directory: a copy of vadoz, and beside it either the real
// program or a stand-in script that notes how it was started.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/vadoz/menu_layout.h"
#include "zo/vadoz/menu_table.h"

namespace zo::vadoz {
namespace {

namespace fs = std::filesystem;
using test::runSession;
using test::SessionResult;
using test::SessionSetup;
using test::TraceEvent;
using test::TraceScreen;

constexpr int kEndOfScript = 40;  // the headless exit status when the key script runs out

void writeText(const fs::path& path, std::string_view text) {
  std::ofstream out(path);
  out << text;
}

class VadozSession : public ::testing::Test {
 protected:
  test::TempDir root{"zo-vadoz"};
  fs::path binDir = root.path() / "bin";
  fs::path workDir = root.path() / "work";

  void SetUp() override {
    fs::create_directories(binDir);
    fs::create_directories(workDir);
    install("vadoz");
  }

  // The real program, copied from the build.
  void install(const std::string& name) {
    fs::copy_file(test::defaultBinDir() / name, binDir / name, fs::copy_options::overwrite_existing);
  }
  // A stand-in that notes its name and arguments in started.txt of its current directory.
  void installStandIn(const std::string& name) {
    const fs::path file = binDir / name;
    writeText(file, "#!/bin/sh\necho \"" + name + " $*\" >> started.txt\n");
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  }
  std::string started() const { return test::fileBytes(workDir / "started.txt"); }

  SessionResult run(const std::string& keys) {
    SessionSetup setup;
    setup.program = "vadoz";
    setup.workDir = workDir;
    setup.keys = keys;
    setup.binDir = binDir;
    setup.timeout = std::chrono::seconds(20);
    return runSession(setup);
  }
};

// Keeps the events of one kind in trace order, so comparing the result with a whole vector checks
// their number and order as well as their text.
std::vector<std::string> details(const SessionResult& result, std::string_view kind) {
  std::vector<std::string> out;
  for (const TraceEvent& event : result.events(kind)) out.push_back(event.detail);
  return out;
}

// One row of the table below: the keys to type and what must follow from them. A hand-over value
// of 0 appears in the trace but is not passed on as an argument, so "KEYIN.EXE 0" goes with "keyin
// ", while "PLOTRIX.EXE 2" goes with "plotrix 2". The keys also cover movement: <Alt+D><Enter>
// starts keyin but <Alt+D><Up><Enter> starts pruner, so Up on the first item goes round to another
// one.
struct ItemCase {
  const char* keys;
  const char* executable;   // what the switch must start
  const char* switchEvent;  // the trace's switch event: program file and hand-over value
  const char* startedAs;    // the stand-in's note: its name and its first argument
};

// Every item that starts a program, reached by Alt letters, arrows, first letters and Enter.
const std::vector<ItemCase> kItemCases = {
    {"<Alt+C><Enter>", "plotrix", "PLOTRIX.EXE 1", "plotrix 1"},
    {"<Alt+C><Down><Enter>", "plotrix", "PLOTRIX.EXE 2", "plotrix 2"},
    {"<Alt+C>hh<Enter>", "plotrix", "PLOTRIX.EXE 3", "plotrix 3"},
    {"<Alt+D><Enter>", "keyin", "KEYIN.EXE 0", "keyin "},
    {"<Alt+D>v<Enter>", "lister", "LISTER.EXE 0", "lister "},
    {"<Right><Down><Down><Enter>", "amendr", "AMENDR.EXE 0", "amendr "},
    {"<Alt+D><Up><Up><Enter>", "pruner", "PRUNER.EXE 0", "pruner "},
    {"<Alt+S><Enter>", "setvals", "SETVALS.EXE 0", "setvals "},
    {"<Alt+H><Enter>", "guidem", "GUIDEM.EXE 1", "guidem 1"},
    {"<Alt+H>o<Enter>", "guidem", "GUIDEM.EXE 2", "guidem 2"},
    {"<Alt+H>t<Enter>", "guidem", "GUIDEM.EXE 3", "guidem 3"},
    {"<Alt+H>d<Enter>", "guidem", "GUIDEM.EXE 4", "guidem 4"},
    {"<Alt+H><End><Enter>", "guidex", "GUIDEX.EXE 0", "guidex "},
    {"<Left>f<Enter>", "taskruna", "TASKRUNA.EXE 0", "taskruna "},
};

TEST_F(VadozSession, EveryProgramItemSwitchesToItsProgramWithItsHandOverValue) {
  for (const ItemCase& c : kItemCases) {
    SCOPED_TRACE(c.keys);
    installStandIn(c.executable);
    fs::remove(workDir / "started.txt");
    const SessionResult result = run(c.keys);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(details(result, "switch"), std::vector<std::string>{c.switchEvent}) << result.output;
    EXPECT_EQ(started(), std::string(c.startedAs) + "\n");
    // A 0 here, not kEndOfScript, means that the run ended with the program it switched to and did
    // not go back to waiting for keys.
    EXPECT_EQ(result.exitStatus, 0);
    fs::remove(binDir / c.executable);
  }
}

TEST_F(VadozSession, AClickOnATitleOpensItsMenuAndAClickOnAnItemStartsItsProgram) {
  constexpr int kData = 1;
  constexpr int kViewData = 1;
  const BarField title = barField(mainMenus(), kData);
  const BoxPlace box = boxPlace(mainMenus(), kData);
  installStandIn("lister");
  // Clicks are written as row, then column. The added 1 steps over the blank at the start of the
  // title's field; the 2 added to box.left below steps over the frame and the blank before the
  // label.
  const std::string clickTitle = "<Click 1," + std::to_string(title.column + 1) + ">";
  const std::string clickItem =
      "<Click " + std::to_string(box.itemRow(kViewData)) + "," + std::to_string(box.left + 2) + ">";

  const SessionResult result = run(clickTitle + clickItem);
  ASSERT_FALSE(result.timedOut);
  const std::vector<TraceScreen> screens = result.screens();
  // Stops the test before screens[1] is read. The first screen is the menu before any input and
  // the second is the one after the click on the title.
  ASSERT_GE(screens.size(), 2u) << result.output;
  EXPECT_EQ(screens.front().row(box.itemRow(kViewData)).find("View data"), std::string::npos)
      << "the Data menu is closed before the click";
  EXPECT_NE(screens[1].row(box.itemRow(kViewData)).find("View data"), std::string::npos)
      << "the click on its title opened the Data menu";
  EXPECT_EQ(details(result, "switch"), std::vector<std::string>{"LISTER.EXE 0"}) << result.output;
  EXPECT_EQ(started(), "lister \n");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(VadozSession, TheRealHelpProgramStartsWithItsTopicAndComesBackToTheMenu) {
  install("guidem");
  // The letter t picks the third topic and Enter starts the help program, which takes the Esc. The
  // menu then comes back and finds no keys left, hence kEndOfScript at the end and not 0.
  const SessionResult result = run("<Alt+H>t<Enter><Esc>");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.switches(), (std::vector<std::string>{"GUIDEM.EXE", "VADOZ.EXE"}));
  EXPECT_EQ(details(result, "switch").front(), "GUIDEM.EXE 3");
  // The help text is looked for in all the screens of the run, because the last one shows the menu
  // again.
  bool helpShown = false;
  for (const TraceScreen& screen : result.screens())
    helpShown = helpShown || screen.contains("THREE DAY CHARTS");
  EXPECT_TRUE(helpShown) << "GUIDEM shows topic 3";
  const TraceScreen last = result.lastScreen();
  EXPECT_NE(last.rowText(1).find("Chart"), std::string::npos) << "back at the menu";
  EXPECT_EQ(result.exitStatus, kEndOfScript);
}

TEST_F(VadozSession, AProgramThatIsNotInstalledGivesAMessageAndTheMenuStaysOpen) {
  // Nothing but vadoz is in bin here, so choosing the first Data item has no program to switch to.
  const SessionResult result = run("<Alt+D><Enter>");
  EXPECT_TRUE(details(result, "switch").empty());
  const TraceScreen last = result.lastScreen();
  EXPECT_NE(last.findRow("KEYIN is not installed yet"), 0);
  const BoxPlace box = boxPlace(mainMenus(), 1);
  EXPECT_NE(last.row(box.itemRow(0)).find("Add new data"), std::string::npos)
      << "the Data menu is still open";
  EXPECT_EQ(result.exitStatus, kEndOfScript);
}

TEST_F(VadozSession, EscOnTheBarLeavesForThePromptWithStatusZero) {
  // The first Esc closes the box that Alt+C opened and the second, now on the bar, ends the
  // program. Status 0 tells this apart from a script that merely ran out, which gives 40.
  const SessionResult result = run("<Alt+C><Esc><Esc>");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(details(result, "switch").empty());
  EXPECT_EQ(details(result, "exit"), std::vector<std::string>{"0"});
}

TEST_F(VadozSession, TheExitMenusFirstItemLeavesForThePrompt) {
  const SessionResult result = run("<Alt+E><Enter>");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(details(result, "switch").empty());
}

TEST_F(VadozSession, TheSecondBatchFileRunsThroughTheShellAndTheMenuComesBack) {
  writeText(workDir / "B_BATCH.BAT", "echo ran > batch-ran.txt\n");
  const SessionResult result = run("<Alt+E>s<Enter>");
  const std::vector<std::string> shell = details(result, "shell");
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].rfind("status 0: /bin/sh ./'B_BATCH.BAT' ||", 0), 0u) << shell[0];
  EXPECT_EQ(test::fileBytes(workDir / "batch-ran.txt"), "ran\n");
  bool titled = false;
  for (const TraceScreen& screen : result.screens()) {
    if (screen.rowText(1) == "RUNNING B_BATCH.BAT") titled = screen.fg(1, 1) == 7 && screen.bg(1, 1) == 0;
  }
  EXPECT_TRUE(titled) << "the batch file writes below a title on a plain screen";
  EXPECT_NE(result.lastScreen().findRow("B_BATCH.BAT has finished"), 0);
  EXPECT_EQ(result.exitStatus, kEndOfScript);
}

TEST_F(VadozSession, AFailingSecondBatchFileLeavesItsMessageAndTheMenuSaysHowItEnded) {
  writeText(workDir / "B_BATCH.BAT", "echo something went wrong\nexit 3\n");
  const SessionResult result = run("<Alt+E>s<Enter>");
  const std::vector<std::string> shell = details(result, "shell");
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].rfind("status 3: ", 0), 0u) << shell[0];
  // Looks in the program's raw output, since the batch file writes there itself. The prompt must
  // come after its text with an empty line between, giving the user time to read why it failed.
  EXPECT_NE(result.output.find("something went wrong\n\nPress any key to continue."), std::string::npos)
      << result.output;
  // The 3 from the batch file's exit has to survive the pause for a key and reach the menu's
  // message.
  EXPECT_NE(result.lastScreen().findRow("B_BATCH.BAT has finished with status 3"), 0);
  EXPECT_EQ(result.exitStatus, kEndOfScript);
}

TEST_F(VadozSession, AMissingSecondBatchFileGivesAMessageAndNoShell) {
  const SessionResult result = run("<Alt+E>s<Enter>");
  EXPECT_TRUE(details(result, "shell").empty());
  EXPECT_NE(result.lastScreen().findRow("B_BATCH.BAT is not in this directory"), 0);
}

// The bit of signal `sig` in a mask line of /proc/PID/status ("SigIgn:\t0000000001001000").
bool maskHas(const std::string& status, const std::string& field, int sig) {
  const std::size_t at = status.find(field + ":");
  if (at == std::string::npos) return false;
  return (std::stoull(status.substr(at + field.size() + 1), nullptr, 16) >> (sig - 1)) & 1;
}

// TASKRUNA started by the menu's switch: its batch file's shell runs as one started from a
// prompt, SIGXFSZ not ignored (the programs ignore it for themselves) and no note of the
// signals the switch held back in its environment. (The shell clears its signal mask itself.)
TEST_F(VadozSession, TheFirstBatchFileRunsAfterTheSwitchWithItsSignalsAsFromAPrompt) {
  install("taskruna");
  writeText(workDir / "TASKRUNACH.BAT", "cat /proc/$$/status > status.txt\nenv > environment.txt\n");
  const SessionResult result = run("<Alt+E>f<Enter>");
  ASSERT_EQ(details(result, "switch"), std::vector<std::string>{"TASKRUNA.EXE 0"});
  const std::string status = test::fileBytes(workDir / "status.txt");
  ASSERT_NE(status.find("SigIgn:"), std::string::npos) << status;
  EXPECT_FALSE(maskHas(status, "SigIgn", SIGXFSZ)) << "SIGXFSZ ignored in the batch file's shell";
  const std::string environment = test::fileBytes(workDir / "environment.txt");
  ASSERT_NE(environment.find("PWD="), std::string::npos);
  EXPECT_EQ(environment.find("ZO201_SWITCH"), std::string::npos) << environment;
}

// A pipe would hold the shell for ever: refused by name at once, and the menu comes back.
TEST_F(VadozSession, ASecondBatchFileThatIsAPipeIsRefusedByNameAndNoShellRuns) {
  ASSERT_EQ(::mkfifo((workDir / "B_BATCH.BAT").c_str(), 0600), 0);
  const SessionResult result = run("<Alt+E>s<Enter>");
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(details(result, "shell").empty());
  EXPECT_NE(result.lastScreen().findRow("B_BATCH.BAT is a pipe (FIFO), not a file"), 0);
  EXPECT_EQ(result.exitStatus, kEndOfScript);
}

TEST_F(VadozSession, ARefusedKeySoundsTheToneAndARunOutScriptEndsWithTheLastScreen) {
  // No item of the Help menu begins with x, so the key is refused: one tone, and the highlight
  // stays on the first item.
  const SessionResult result = run("<Alt+H>x");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, kEndOfScript);
  EXPECT_EQ(details(result, "tone").size(), 1u);
  const TraceScreen last = result.lastScreen();
  EXPECT_EQ(last.wait, "key");
  const BoxPlace box = boxPlace(mainMenus(), 3);
  EXPECT_NE(last.row(box.itemRow(0)).find("General information"), std::string::npos);
  // 14 on 4 is the colour of a highlighted item's first letter; without the highlight it would be
  // 14 on 1, so the background is what tells them apart.
  EXPECT_EQ(last.fg(box.itemRow(0), box.left + 2), 14);
  EXPECT_EQ(last.bg(box.itemRow(0), box.left + 2), 4) << "the highlighted item";
  EXPECT_EQ(last.fg(12, 40), 11);
  EXPECT_EQ(last.bg(12, 40), 1);
}

}  // namespace
}  // namespace zo::vadoz
