// The headless backend in-process: key script play, the trace, idle handling, virtual time,
// the scripted printer and the end of the script.

#include "zo/platform/headless_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"
#include "temp_directory.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

// Runs the headless backend inside the test process: start() writes a key script into a directory
// of the test's own, builds a console over it, and the test then checks the keys returned, the
// virtual clock and the trace file. A key behind <Idle> is held back from polls until a blocking
// read, enough empty polls in a row or enough virtual seconds. Once the script has run out,
// waiting for a key throws ProgramEnd, while a plain pause just finishes. The last test needs no
// fixture and checks which files are refused as a key script.
class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zo-headless-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  TextConsole& start(const std::string& script, std::size_t keysTaken = 0, const std::string& printers = "",
                     double clock = 0) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the backend is made.
    std::ofstream(dir_ / "keys.txt") << script;
    HeadlessSettings settings;
    settings.keysFile = dir_ / "keys.txt";
    settings.traceFile = dir_ / "trace.txt";
    settings.keysTaken = keysTaken;
    settings.printerStatus = printers;
    settings.clock = clock;
    // The fixture owns the console. A second start() in the same test destroys the earlier one, so
    // a reference returned before is then dangling.
    console_ = std::make_unique<TextConsole>(makeHeadlessBackend(settings));
    return *console_;
  }
  // Reads the file afresh on each call, mostly while the console is still alive, so it relies on
  // the backend having passed its lines on by then.
  std::string trace() const {
    std::ifstream in(dir_ / "trace.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
  std::unique_ptr<TextConsole> console_;
};

TEST_F(HeadlessFixture, PlaysTheScriptInOrder) {
  TextConsole& console = start("HELLO<Enter><F1>y");
  EXPECT_EQ(console.readLine(), "HELLO");
  EXPECT_EQ(console.readKey(), key::F1);
  EXPECT_EQ(console.readOneKey(), 'y');
}

TEST_F(HeadlessFixture, TheTraceHoldsEveryCellAndTheCursorAtABlockingWait) {
  TextConsole& console = start("x");
  console.setColor(14, 1);
  console.locate(2, 3);
  console.write("A\xC4");  // a box-drawing character in code page 437
  console.showCursor(true);
  console.setCursorShape(1, 7);
  console.readKey();
  const std::vector<test::TraceScreen> screens = test::parseTraceScreens(trace());
  ASSERT_EQ(screens.size(), 1u);
  const test::TraceScreen& screen = screens[0];
  EXPECT_EQ(screen.wait, "key");
  // The length counts bytes: two spaces, A, three UTF-8 bytes for U+2500 and one space make 7.
  EXPECT_EQ(screen.row(2).substr(0, 7), "  A\u2500 ");
  EXPECT_EQ(screen.fg(2, 3), 14);
  EXPECT_EQ(screen.bg(2, 3), 1);
  // Cell (1, 1) was never written, so it shows the starting colours, 7 on 0.
  EXPECT_EQ(screen.fg(1, 1), 7);
  EXPECT_EQ(screen.bg(1, 1), 0);
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorColumn, 5);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorFirstLine, 1);
  EXPECT_EQ(screen.cursorLastLine, 7);
  EXPECT_NE(trace().find("event key 120"), std::string::npos);
}

TEST_F(HeadlessFixture, AnUnchangedScreenIsWrittenOnceAndPollsWriteNoScreen) {
  TextConsole& console = start("abc");
  console.write("SAME");
  console.readKey();
  console.pollKey();
  console.readKey();
  const std::string text = trace();
  // Both blocking reads count as screens, though the second is traced only as unchanged. The poll
  // between them takes b and adds none.
  EXPECT_EQ(test::parseTraceScreens(text).size(), 2u);
  EXPECT_NE(text.find("screen wait=key unchanged"), std::string::npos);
  EXPECT_EQ(text.find("wait=poll"), std::string::npos);
}

TEST_F(HeadlessFixture, TonesAndPausesUseVirtualTime) {
  TextConsole& console = start("");
  console.tone(999, 18.2);
  console.beep();
  console.pause(3);
  // The tone's length of 18.2 counts as about one second, and the pause adds three. The beep must
  // add next to nothing.
  EXPECT_NEAR(console.backend().now(), 4.0, 0.01);
  const std::vector<test::TraceEvent> events = test::parseTraceEvents(trace());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "tone");
  EXPECT_EQ(events[0].detail, "999 18.2");
  EXPECT_EQ(events[1].kind, "beep");
}

TEST_F(HeadlessFixture, TypeAheadKeysAreSeenByPolls) {
  TextConsole& console = start("<Esc>");
  EXPECT_EQ(console.pollKey(), std::optional<KeyCode>(key::Esc));
}

TEST_F(HeadlessFixture, KeysAfterIdleWaitForTheNextBlockingRead) {
  TextConsole& console = start("<Alt+P><Idle><Esc>");
  EXPECT_EQ(console.readKey(), key::AltP);
  // Each write restarts the idle count, so the single poll after it never reaches the limit and
  // Esc cannot cut the print short.
  for (int byte = 0; byte < 5000; ++byte) {
    console.backend().event("printer-write", "1");  // a print checks for Esc after every byte
    ASSERT_EQ(console.pollKey(), std::nullopt) << "byte " << byte;
  }
  EXPECT_EQ(console.readKey(), key::Esc);
  // The 5000 one-byte writes are added up into a single trace event.
  EXPECT_NE(trace().find("event printer-write 5000"), std::string::npos);
}

TEST_F(HeadlessFixture, APollingLoopCountsAsWaitingForTheUser) {
  TextConsole& console = start("<Idle><Space>");
  int polls = 0;
  while (console.pollKey() != std::optional<KeyCode>(key::Space)) ASSERT_LT(++polls, 100000);
  EXPECT_GE(polls, kIdlePollLimit);
  // Ordinary polls leave no screen in the trace, but a loop that reaches the idle limit is
  // recorded as a wait.
  EXPECT_NE(trace().find("screen wait=poll"), std::string::npos);
}

// The idle limit counts every look, those the console answers by itself included, and
// anything the program does (a printer write, a tone, a pause) starts the count again.
TEST_F(HeadlessFixture, TheIdleLimitCountsEveryLookAndStartsAgainAfterActivity) {
  TextConsole& console = start("<Idle><Space><Idle><Esc>");
  // Counts the polls that come back without the key. EXPECT is used because a fatal ASSERT cannot
  // stand in a lambda that returns a value.
  const auto emptyLooksUntil = [&](KeyCode key) {
    int looks = 0;
    while (console.pollKey() != std::optional<KeyCode>(key)) EXPECT_LE(++looks, 10 * kIdlePollLimit);
    return looks;
  };
  EXPECT_EQ(emptyLooksUntil(key::Space), kIdlePollLimit);
  for (const auto& activity :
       std::vector<std::function<void()>>{[&] { console.backend().event("printer-write", "1"); },
                                          [&] { console.tone(999, 1); }, [&] { console.pause(0.5); }}) {
    // Stops one look short of the limit before each activity. Were any of the three not to restart
    // the count, the next round or the final count would see Esc too early.
    for (int look = 0; look < kIdlePollLimit - 1; ++look) ASSERT_EQ(console.pollKey(), std::nullopt);
    activity();
  }
  EXPECT_EQ(emptyLooksUntil(key::Esc), kIdlePollLimit);
}

TEST_F(HeadlessFixture, ARetryLoopWithPausesSeesTheKeyAfterTheIdleTimeLimit) {
  TextConsole& console = start("<Idle><Esc>");
  int loops = 0;
  // The beep and pause in each turn restart the count of looks, so only the limit on virtual
  // seconds can release Esc.
  for (;;) {
    if (console.pollKey() == std::optional<KeyCode>(key::Esc)) break;
    console.beep();
    console.pause(1);
    ASSERT_LT(++loops, 1000);
  }
  EXPECT_GE(console.backend().now(), kIdleSecondsLimit);
  // The two spare seconds allow for the limit being passed in the middle of a one-second pause,
  // plus the beeps.
  EXPECT_LE(console.backend().now(), kIdleSecondsLimit + 2);
}

TEST_F(HeadlessFixture, TheEndOfTheScriptEndsTheProgramWithItsStatus) {
  TextConsole& console = start("a");
  console.write("LAST SCREEN");
  EXPECT_EQ(console.readKey(), 'a');
  try {
    console.readLine();
    FAIL() << "no end of script";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kEndOfScriptStatus);
  }
  const std::string text = trace();
  EXPECT_NE(text.find("event end-of-script"), std::string::npos);
  // The text written before the last key must still be in the final traced screen, so the output
  // is not lost when the program ends.
  EXPECT_TRUE(test::parseTraceScreens(text).back().contains("LAST SCREEN"));
}

TEST_F(HeadlessFixture, APollingLoopEndsWhenTheScriptHasRunOut) {
  TextConsole& console = start("");
  // The whole loop is inside the check because early polls may return nothing before the end is
  // thrown. The bound stops the test if it never is.
  EXPECT_THROW(for (int i = 0; i < 100000; ++i) console.pollKey(), ProgramEnd);
}

TEST_F(HeadlessFixture, APauseWithNoKeysLeftRunsItsCourse) {
  TextConsole& console = start("");
  console.pause(100);
  EXPECT_NEAR(console.backend().now(), 100, 0.01);
}

TEST_F(HeadlessFixture, AClockHandedOverAsNoNumberStartsAtZeroSoAPauseStillEnds) {
  // Adding to an infinity changes nothing and comparisons with NaN are false, so a pause measured
  // on such a clock could never see its end arrive.
  for (const double clock : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(clock);
    TextConsole& console = start("", 0, "", clock);
    EXPECT_EQ(console.backend().now(), 0);
    console.pause(100);
    EXPECT_NEAR(console.backend().now(), 100, 0.01);
  }
}

TEST_F(HeadlessFixture, AHandedOverClockCarriesOn) {
  TextConsole& console = start("", 0, "", 12.5);
  console.pause(1);
  EXPECT_NEAR(console.backend().now(), 13.5, 0.01);
}

TEST_F(HeadlessFixture, KeysTakenByEarlierProgramsAreSkipped) {
  // The count of 2 skips a and b, so the first key read is F1.
  TextConsole& console = start("ab<F1>c", 2);
  EXPECT_EQ(console.readKey(), key::F1);
}

TEST_F(HeadlessFixture, PrinterStatusComesFromTheSettingsAndTheScript) {
  // Printers count from 1 in scripts and settings but from 0 in scriptedPrinterStatus(), so
  // "1=fault" shows at index 0. Printer 2 is not named and starts ready.
  TextConsole& console = start("x<Printer 1 ready><Printer 2 fault>y", 0, "1=fault");
  EXPECT_EQ(console.backend().scriptedPrinterStatus(0), kPrinterFaultStatus);
  EXPECT_EQ(console.backend().scriptedPrinterStatus(1), kPrinterReadyStatus);
  console.readKey();  // the directives after x act when the program asks for the next key
  // Reading x has not yet run the directives behind it, so printer 1 is still at fault.
  EXPECT_EQ(console.backend().scriptedPrinterStatus(0), kPrinterFaultStatus);
  EXPECT_EQ(console.readKey(), 'y');
  // Bit 8 is clear for a printer at fault and set for a ready one. Asking for y has swapped the
  // two.
  EXPECT_EQ(*console.backend().scriptedPrinterStatus(0) & 8, 0);
  EXPECT_EQ(*console.backend().scriptedPrinterStatus(1) & 8, 8);
}

// The error comes out of start() itself, before any key is asked for.
TEST_F(HeadlessFixture, ABadScriptIsAPlatformError) { EXPECT_THROW(start("<Nonsense>"), PlatformError); }

}  // namespace
}  // namespace zo::platform

namespace zo::platform {
namespace {

// A key script is read by its size, at once: a device, a pipe or a huge file is refused with
// its name instead of being read without end (and running out of memory) or waited on.
TEST(HeadlessKeyScript, ThatIsNoOrdinaryFileIsRefusedAtOnce) {
  test::TempDir dir("zo-key-script");
  const std::filesystem::path fifo = dir.path() / "keys.fifo";
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path huge = dir.path() / "huge.txt";
  std::ofstream(huge).close();
  // 17 << 20 is 17825792 bytes, one MiB over the limit of 16 << 20. The file must exist before it
  // can be resized, hence the empty one made first.
  std::filesystem::resize_file(huge, std::uintmax_t{17} << 20);
  struct Case {
    std::filesystem::path keys;
    std::string reason;
  };
  const Case cases[] = {{"/dev/zero", "is a device, not a file"},
                        {fifo, "is a pipe (FIFO), not a file"},
                        {dir.path(), "is a directory, not a file"},
                        {huge, "is too large (17825792 bytes, at most 16777216)"}};
  for (const Case& c : cases) {
    HeadlessSettings settings;
    settings.keysFile = c.keys;
    try {
      (void)makeHeadlessBackend(settings);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.keys << " was read";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), "read key script " + c.keys.string() + ": " + c.reason);
    }
  }
}

}  // namespace
}  // namespace zo::platform
